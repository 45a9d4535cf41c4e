/*
 * Decodes the answer to a doctor's message: the stored message under "chat", as one record rather
 * than a list, plus the envelope.
 */
#include "model/doctor_chat_history/ResponseDoctorNewChat.h"

namespace doctor_chat_history {

ResponseDoctorNewChat ResponseDoctorNewChat::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseDoctorNewChat");
    ResponseDoctorNewChat response;
    response.chat = JsonModel::readObject<ChatHistoryList>(json, "chat");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseDoctorNewChat::toJson() const
{
    Json json = Json::object();
    // Both parts are optional, so an answer that lacked either key is written again without
    // gaining a null entry.
    if (chat)
        json["chat"] = chat->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace doctor_chat_history
