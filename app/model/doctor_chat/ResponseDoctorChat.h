#pragma once

#include "model/doctor_chat/Data.h"
#include "model/doctor_chat/Meta.h"

#include <vector>

namespace doctor_chat {

// The users who chat with the doctors. An answer without the list leaves it
// absent, not empty.
class ResponseDoctorChat
{
public:
    std::optional<std::vector<Data>> data;
    std::optional<Meta> meta;

    // Nested records and lists are decoded only when present; a value of
    // another JSON kind fails the whole decoding.
    static ResponseDoctorChat fromJson(const Json &json);
    // The keys in order, each only when present.
    Json toJson() const;
};

} // namespace doctor_chat

using doctor_chat::ResponseDoctorChat;
