#pragma once

#include "model/JsonModel.h"

namespace doctor_chat_history {

// The body of the doctor's message into a user's conversation; both times
// are the request time (UTC, ISO 8601). "chat_id" is always 0: the server
// gives the id.
class RequestDoctorChat
{
public:
    std::optional<qint64> user_id; // the sending doctor
    std::optional<qint64> chat_room_id;
    std::optional<QString> message_details;
    std::optional<QString> message_date;
    std::optional<QString> created_date;
    std::optional<qint64> created_by; // the sending doctor

    // Every key in order, unset fields as null, "chat_id": 0 last.
    Json toJson() const;
};

} // namespace doctor_chat_history

using doctor_chat_history::RequestDoctorChat;
