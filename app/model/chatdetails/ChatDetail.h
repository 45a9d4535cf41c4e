#pragma once

#include "model/JsonModel.h"

namespace chatdetails {

// One message as the detail request gives it.
class ChatDetail
{
public:
    std::optional<qint64> chat_id;
    std::optional<QString> message_date;
    std::optional<QString> message_details;
    std::optional<QString> username;
    std::optional<QString> photo_url;
    std::optional<QString> user_type_name;

    // A missing or null key leaves its field empty; a value of another JSON
    // kind fails the whole decoding.
    static ChatDetail fromJson(const Json &json);
    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace chatdetails

using chatdetails::ChatDetail;
