/*
 * Declares the edited-post body as public fields, which toJson in the matching source writes out
 * key for key.
 */
#pragma once

#include "model/JsonModel.h"

namespace add_explorCommunity {

// The body of an edited post.
class RequestEditExploreCommunity
{
public:
    // Optional, unlike user_id and updated_by, so it goes out through JsonModel::write like the
    // other optional fields.
    std::optional<qint64> community_con_id;
    // A plain number rather than optional, so it is always sent, and it is 0 if left unset.
    qint64 user_id = 0;
    std::optional<QString> community_con_date;
    std::optional<QString> community_con_uid;
    std::optional<QString> community_con_title;
    std::optional<QString> community_con_content;
    std::optional<QString> updated_date;
    qint64 updated_by = 0;
    std::optional<QString> tag_name;
    std::optional<qint64> helpful;
    std::optional<qint64> hug;
    std::optional<QString> stage_name;
    std::optional<QString> photo_url;
    std::optional<QString> name;
    std::optional<qint64> rowNum;
    std::optional<qint64> tag_id;
    std::optional<qint64> countComment;

    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace add_explorCommunity

using add_explorCommunity::RequestEditExploreCommunity;
