#pragma once

#include "model/doctor_chat_history/ChatHistoryList.h"
#include "model/doctor_chat_history/Meta.h"

namespace doctor_chat_history {

// The answer to the doctor's message: the message as stored.
class ResponseDoctorNewChat
{
public:
    std::optional<ChatHistoryList> chat;
    std::optional<Meta> meta;

    // Nested records are decoded only when present; a value of another JSON
    // kind fails the whole decoding.
    static ResponseDoctorNewChat fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace doctor_chat_history

using doctor_chat_history::ResponseDoctorNewChat;
