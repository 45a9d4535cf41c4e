#pragma once

#include "model/JsonModel.h"

namespace chat_model {

// One chat message of the patient chat. (The doctor console declares its
// own record of the same keys.)
class ChatHistoryList
{
public:
    std::optional<qint64> chat_id;
    std::optional<qint64> user_id;
    std::optional<QString> message_details;
    std::optional<QString> message_date;
    std::optional<QString> username;
    std::optional<QString> user_type_name;
    std::optional<QString> photo_url;
    std::optional<qint64> chat_room_id;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static ChatHistoryList fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace chat_model
