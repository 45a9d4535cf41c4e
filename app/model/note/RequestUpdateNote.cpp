/*
 * Turns a RequestUpdateNote into the JSON body of a note's update.
 */
#include "model/note/RequestUpdateNote.h"

namespace note {

Json RequestUpdateNote::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // note_id holds a JSON value rather than a number, so its kind follows what the caller stored.
    json["note_id"] = write(note_id);
    json["note_title"] = write(note_title);
    json["note_content"] = write(note_content);
    json["updated_by"] = write(updated_by);
    return json;
}

} // namespace note
