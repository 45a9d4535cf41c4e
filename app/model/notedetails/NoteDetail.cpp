/*
 * Maps one note detail record between JSON and NoteDetail. fromJson reads eight keys with the
 * JsonModel readers after the object check, and toJson writes the same eight keys back, set or
 * not.
 */
#include "model/notedetails/NoteDetail.h"

namespace notedetails {

NoteDetail NoteDetail::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "NoteDetail");
    NoteDetail record;
    // note_id is the only number here; every other field, including note_date and photo_url, is
    // read as text.
    record.note_id = readInt(json, "note_id");
    record.message_details = readString(json, "message_details");
    record.note_title = readString(json, "note_title");
    record.note_content = readString(json, "note_content");
    record.note_date = readString(json, "note_date");
    record.username = readString(json, "username");
    record.user_type_name = readString(json, "user_type_name");
    record.photo_url = readString(json, "photo_url");
    return record;
}

Json NoteDetail::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Each key is assigned unconditionally, so the output always has all eight keys, even when
    // fields are empty.
    json["note_id"] = write(note_id);
    json["message_details"] = write(message_details);
    json["note_title"] = write(note_title);
    json["note_content"] = write(note_content);
    json["note_date"] = write(note_date);
    json["username"] = write(username);
    json["user_type_name"] = write(user_type_name);
    json["photo_url"] = write(photo_url);
    return json;
}

} // namespace notedetails
