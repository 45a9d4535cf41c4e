/*
 * Writes the body of a doctor's message. There is no fromJson, because this body is only sent.
 */
#include "model/doctor_chat_history/RequestDoctorChat.h"

namespace doctor_chat_history {

Json RequestDoctorChat::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["user_id"] = write(user_id);
    json["chat_room_id"] = write(chat_room_id);
    json["message_details"] = write(message_details);
    json["message_date"] = write(message_date);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    // This is a literal 0, not a field, so callers cannot set it, and it is written last.
    json["chat_id"] = 0;
    return json;
}

} // namespace doctor_chat_history
