#pragma once

#include "model/response_comment/ViewCommentOfComment.h"
#include "model/response_comment/Meta.h"

#include <vector>

namespace response_comment {

// The comments of one post, in the server's order.
class ResponseInnerComment
{
public:
    std::optional<std::vector<ViewCommentOfComment>> view_commentOfComment;
    std::optional<Meta> meta;

    static ResponseInnerComment fromJson(const Json &json);
    Json toJson() const;
};

} // namespace response_comment

using response_comment::ResponseInnerComment;
