/*
 * Converts one message of the detail request between Json and its record. fromJson checks that it
 * has an object and reads six keys, only chat_id as an integer and the rest as strings. toJson
 * writes the same six keys back through JsonModel::write.
 */
#include "model/chatdetails/ChatDetail.h"

namespace chatdetails {

ChatDetail ChatDetail::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "ChatDetail");
    ChatDetail record;
    // Same keys as the chat-list record except that user_id and chat_room_id are not read, so they
    // are dropped here.
    record.chat_id = readInt(json, "chat_id");
    record.message_date = readString(json, "message_date");
    record.message_details = readString(json, "message_details");
    record.username = readString(json, "username");
    record.photo_url = readString(json, "photo_url");
    record.user_type_name = readString(json, "user_type_name");
    return record;
}

Json ChatDetail::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["chat_id"] = write(chat_id);
    json["message_date"] = write(message_date);
    json["message_details"] = write(message_details);
    json["username"] = write(username);
    json["photo_url"] = write(photo_url);
    json["user_type_name"] = write(user_type_name);
    return json;
}

} // namespace chatdetails
