#pragma once

#include "model/JsonModel.h"

namespace requesthugandhelp {

// The body that takes back a hug or a helpful mark on a comment.
class RequestInnerCommentHug
{
public:
    std::optional<qint64> conversation_comments_id;
    qint64 user_id = 0;

    // Every key in order, empty fields as null.
    Json toJson() const;
};

} // namespace requesthugandhelp

using requesthugandhelp::RequestInnerCommentHug;
