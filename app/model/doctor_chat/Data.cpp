/*
 * Maps one entry of the doctor's user list to and from JSON: the conversation id, the user id and
 * the name. They are read after an object check and written back in that order.
 */
#include "model/doctor_chat/Data.h"

namespace doctor_chat {

Data Data::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "Data");
    Data record;
    record.chat_room_id = readInt(json, "chat_room_id");
    record.user_id = readInt(json, "user_id");
    record.name = readString(json, "name");
    return record;
}

Json Data::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["chat_room_id"] = write(chat_room_id);
    json["user_id"] = write(user_id);
    json["name"] = write(name);
    return json;
}

} // namespace doctor_chat
