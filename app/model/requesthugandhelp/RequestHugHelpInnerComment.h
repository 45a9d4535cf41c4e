#pragma once

#include "model/JsonModel.h"

namespace requesthugandhelp {

// The body of a hug or a helpful mark on a comment.
class RequestHugHelpInnerComment
{
public:
    std::optional<qint64> conversation_comments_id;
    qint64 user_id = 0;
    std::optional<bool> is_activity_hug;
    std::optional<bool> is_activity_helpful;
    std::optional<QString> created_date;
    qint64 created_by = 0;

    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace requesthugandhelp

using requesthugandhelp::RequestHugHelpInnerComment;
