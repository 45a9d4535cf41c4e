/*
 * Decodes and re-encodes the message-detail answer: a single detail record and the meta envelope,
 * each read only if present.
 */
#include "model/chatdetails/ResponseChatDetails.h"

namespace chatdetails {

ResponseChatDetails ResponseChatDetails::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseChatDetails");
    ResponseChatDetails response;
    response.chatDetail = JsonModel::readObject<ChatDetail>(json, "chatDetail");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseChatDetails::toJson() const
{
    Json json = Json::object();
    // Keys whose part is absent are omitted from the output, not written as null.
    if (chatDetail)
        json["chatDetail"] = chatDetail->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace chatdetails
