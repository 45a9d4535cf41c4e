#pragma once

#include "model/JsonModel.h"

namespace chat_model {

// The body of a new chat message; both times are the request time (UTC,
// ISO 8601).
class RequestChat
{
public:
    std::optional<qint64> user_id;
    std::optional<QString> message_details;
    std::optional<QString> message_date;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;

    // Every key in order, unset fields as null.
    Json toJson() const;
};

} // namespace chat_model

using chat_model::RequestChat;
