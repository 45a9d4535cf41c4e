/*
 * Decodes and re-encodes the answer to a sent message: one stored message record plus the meta
 * envelope, each optional.
 */
#include "model/chat_model/ResponseUserChat.h"

namespace chat_model {

ResponseUserChat ResponseUserChat::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseUserChat");
    ResponseUserChat response;
    response.chat = JsonModel::readObject<ChatHistoryList>(json, "chat");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseUserChat::toJson() const
{
    Json json = Json::object();
    // Each part is written only when present, so an empty answer encodes to an empty object.
    if (chat)
        json["chat"] = chat->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace chat_model
