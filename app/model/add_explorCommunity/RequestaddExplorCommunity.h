#pragma once

#include "model/JsonModel.h"

namespace add_explorCommunity {

// The body of a new post.
class RequestaddExplorCommunity
{
public:
    qint64 user_id = 0;
    std::optional<QString> community_con_date;
    std::optional<QString> community_con_uid; // a new time-based UUID
    std::optional<QString> community_con_title;
    std::optional<QString> community_con_img_post; // the uploaded picture's stored name; empty for none
    std::optional<QString> community_con_content;
    std::optional<QString> created_date;
    qint64 created_by = 0;
    std::optional<QString> tag_name;

    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace add_explorCommunity

using add_explorCommunity::RequestaddExplorCommunity;
