#pragma once

#include "model/JsonModel.h"

namespace responsehelphug {

// The activity row the server stored for a hug, a helpful mark or a comment
// on a post.
class AddHugHelpfulComment
{
public:
    std::optional<qint64> activity_id;
    std::optional<QString> community_con_uid;
    std::optional<qint64> user_id;
    std::optional<bool> is_activity_date;
    std::optional<bool> is_activity_view;
    std::optional<bool> is_activity_hug;
    std::optional<bool> is_activity_helpful;
    std::optional<bool> is_activity_commented;
    std::optional<qint64> conversation_comments_id;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;
    std::optional<QString> updated_date;
    std::optional<qint64> updated_by;
    std::optional<QString> deleted_date;
    std::optional<qint64> deleted_by;
    std::optional<QString> comment_content;
    std::optional<QString> gif_url;

    static AddHugHelpfulComment fromJson(const Json &json);
    // All 17 keys in order, empty fields as null.
    Json toJson() const;
};

} // namespace responsehelphug

using responsehelphug::AddHugHelpfulComment;
