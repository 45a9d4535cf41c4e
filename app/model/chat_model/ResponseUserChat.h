#pragma once

#include "model/chat_model/ChatHistoryList.h"
#include "model/chat_model/Meta.h"

#include <vector>

namespace chat_model {

// The answer to sending a message: the message as stored.
class ResponseUserChat
{
public:
    std::optional<ChatHistoryList> chat;
    std::optional<Meta> meta;

    // Nested records and lists are decoded only when present; a value of
    // another JSON kind fails the whole decoding.
    static ResponseUserChat fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace chat_model

using chat_model::ResponseUserChat;
