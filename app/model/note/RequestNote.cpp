/*
 * Turns a RequestNote into the JSON body that saves a chat message as a new note.
 */
#include "model/note/RequestNote.h"

namespace note {

Json RequestNote::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Always 0, whatever the caller sets, since the class has no note_id field.
    json["note_id"] = 0;
    json["user_id"] = write(user_id);
    json["chat_id"] = write(chat_id);
    // Also fixed at 0, with no field behind it.
    json["community_con_id"] = 0;
    json["note_title"] = write(note_title);
    json["note_content"] = write(note_content);
    json["note_date"] = write(note_date);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    return json;
}

} // namespace note
