/*
 * Decodes and re-encodes a chat-list answer. fromJson requires an object and reads the message
 * list and the meta envelope, either of which may be absent.
 */
#include "model/chat_model/ResponseChat.h"

namespace chat_model {

ResponseChat ResponseChat::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseChat");
    ResponseChat response;
    response.chatHistoryList = JsonModel::readList<ChatHistoryList>(json, "chatHistoryList");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseChat::toJson() const
{
    Json json = Json::object();
    // An absent list is left out of the output entirely, rather than written as null or as an
    // empty array.
    if (chatHistoryList)
        json["chatHistoryList"] = JsonModel::writeList(*chatHistoryList);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace chat_model
