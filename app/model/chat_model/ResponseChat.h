#pragma once

#include "model/chat_model/ChatHistoryList.h"
#include "model/chat_model/Meta.h"

#include <vector>

namespace chat_model {

// A list of chat messages: the history, a reload or search, or the
// automatic answer. An answer without the list leaves it absent, not empty.
class ResponseChat
{
public:
    std::optional<std::vector<ChatHistoryList>> chatHistoryList;
    std::optional<Meta> meta;

    // Nested records and lists are decoded only when present; a value of
    // another JSON kind fails the whole decoding.
    static ResponseChat fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace chat_model

using chat_model::ResponseChat;
