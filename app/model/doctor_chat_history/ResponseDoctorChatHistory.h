#pragma once

#include "model/doctor_chat_history/ChatHistoryList.h"
#include "model/doctor_chat_history/Meta.h"

#include <vector>

namespace doctor_chat_history {

// One user's conversation as the doctor reads it, newest first. An answer
// without the list leaves it absent, not empty.
class ResponseDoctorChatHistory
{
public:
    std::optional<std::vector<ChatHistoryList>> chatHistoryList;
    std::optional<Meta> meta;

    // Nested records and lists are decoded only when present; a value of
    // another JSON kind fails the whole decoding.
    static ResponseDoctorChatHistory fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace doctor_chat_history

using doctor_chat_history::ResponseDoctorChatHistory;
