/*
 * Converts one patient-chat message between Json and its record. fromJson checks that it was
 * handed an object and then reads eight keys one by one into optional fields. toJson writes the
 * same eight keys back through JsonModel::write, so a decoded record re-encodes to the same key
 * set.
 */
#include "model/chat_model/ChatHistoryList.h"

namespace chat_model {

ChatHistoryList ChatHistoryList::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "ChatHistoryList");
    ChatHistoryList record;
    // chat_id, user_id and chat_room_id are read as integers, and the other five keys as strings.
    record.chat_id = readInt(json, "chat_id");
    record.user_id = readInt(json, "user_id");
    record.message_details = readString(json, "message_details");
    record.message_date = readString(json, "message_date");
    record.username = readString(json, "username");
    record.user_type_name = readString(json, "user_type_name");
    record.photo_url = readString(json, "photo_url");
    record.chat_room_id = readInt(json, "chat_room_id");
    return record;
}

Json ChatHistoryList::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["chat_id"] = write(chat_id);
    json["user_id"] = write(user_id);
    json["message_details"] = write(message_details);
    json["message_date"] = write(message_date);
    json["username"] = write(username);
    json["user_type_name"] = write(user_type_name);
    json["photo_url"] = write(photo_url);
    json["chat_room_id"] = write(chat_room_id);
    return json;
}

} // namespace chat_model
