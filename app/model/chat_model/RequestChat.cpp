/*
 * Writes the new-message body. Here user_id and created_by are optional too, so all five keys pass
 * through JsonModel::write.
 */
#include "model/chat_model/RequestChat.h"

namespace chat_model {

Json RequestChat::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["user_id"] = write(user_id);
    json["message_details"] = write(message_details);
    json["message_date"] = write(message_date);
    json["created_date"] = write(created_date);
    json["created_by"] = write(created_by);
    return json;
}

} // namespace chat_model
