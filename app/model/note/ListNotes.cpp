/*
 * Converts one note record between JSON and fourteen optional fields. The ids and the created,
 * updated and deleted authors are whole numbers, and the title, content, dates and token are
 * texts. fromJson and toJson handle the keys in the same order.
 */
#include "model/note/ListNotes.h"

namespace note {

ListNotes ListNotes::fromJson(const Json &json)
{
    using namespace JsonModel;
    // A value that is not an object fails here, before any field is read.
    requireObject(json, "ListNotes");
    ListNotes record;
    // A missing or null key leaves its field empty, while an id of another JSON kind, such as a
    // text, fails the whole decoding.
    record.note_id = readInt(json, "note_id");
    record.user_id = readInt(json, "user_id");
    record.chat_id = readInt(json, "chat_id");
    record.community_con_id = readInt(json, "community_con_id");
    record.note_title = readString(json, "note_title");
    record.note_content = readString(json, "note_content");
    record.note_date = readString(json, "note_date");
    record.created_date = readString(json, "created_date");
    record.created_by = readInt(json, "created_by");
    record.updated_date = readString(json, "updated_date");
    record.updated_by = readInt(json, "updated_by");
    // An empty deleted_date only means the key was missing or null.
    record.deleted_date = readString(json, "deleted_date");
    record.deleted_by = readInt(json, "deleted_by");
    record.token = readString(json, "token");
    return record;
}

Json ListNotes::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Every field is written, empty ones as null, so the output always has all fourteen keys.
    json["note_id"] = write(note_id);
    json["user_id"] = write(user_id);
    json["chat_id"] = write(chat_id);
    json["community_con_id"] = write(community_con_id);
    json["note_title"] = write(note_title);
    json["note_content"] = write(note_content);
    json["note_date"] = write(note_date);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    json["updated_date"] = write(updated_date);
    json["updated_by"] = write(updated_by);
    json["deleted_date"] = write(deleted_date);
    json["deleted_by"] = write(deleted_by);
    json["token"] = write(token);
    return json;
}

} // namespace note
