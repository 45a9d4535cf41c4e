/*
 * Decodes one user's conversation for the doctor console. After an object check, readList reads
 * the message array into the patient chat's record type, then the envelope is read. toJson mirrors
 * this and skips unset parts.
 */
#include "model/doctor_chat_history/ResponseDoctorChatHistory.h"

namespace doctor_chat_history {

ResponseDoctorChatHistory ResponseDoctorChatHistory::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseDoctorChatHistory");
    ResponseDoctorChatHistory response;
    response.chatHistoryList = JsonModel::readList<ChatHistoryList>(json, "chatHistoryList");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseDoctorChatHistory::toJson() const
{
    Json json = Json::object();
    // An unset list leaves the key out of the output entirely, which is not the same as writing an
    // empty array.
    if (chatHistoryList)
        json["chatHistoryList"] = JsonModel::writeList(*chatHistoryList);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace doctor_chat_history
