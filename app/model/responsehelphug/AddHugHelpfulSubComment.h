#pragma once

#include "model/JsonModel.h"

namespace responsehelphug {

// The activity row the server stored for a hug or a helpful mark on a
// comment.
class AddHugHelpfulSubComment
{
public:
    std::optional<qint64> conversationcomments_activity_id;
    std::optional<qint64> conversation_comments_id;
    std::optional<qint64> user_id;
    std::optional<bool> is_activity_hug;
    std::optional<bool> is_activity_helpful;
    std::optional<QString> created_date;
    std::optional<qint64> created_by;
    std::optional<QString> updated_date;
    std::optional<qint64> updated_by;
    std::optional<QString> deleted_date;
    std::optional<qint64> deleted_by;
    std::optional<QString> comment_content;

    static AddHugHelpfulSubComment fromJson(const Json &json);
    // All 12 keys in order, empty fields as null.
    Json toJson() const;
};

} // namespace responsehelphug

using responsehelphug::AddHugHelpfulSubComment;
