#pragma once

#include "model/JsonModel.h"

namespace doctor_chat {

// One user in the doctor's list: the user and the conversation with them.
class Data
{
public:
    std::optional<qint64> chat_room_id;
    std::optional<qint64> user_id;
    std::optional<QString> name;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static Data fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace doctor_chat
