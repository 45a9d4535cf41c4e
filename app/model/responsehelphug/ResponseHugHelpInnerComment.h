#pragma once

#include "model/responsehelphug/AddHugHelpfulSubComment.h"
#include "model/responsehelphug/Meta.h"

#include <vector>

namespace responsehelphug {

// The answer to a hug or helpful mark on a comment (given or taken back).
class ResponseHugHelpInnerComment
{
public:
    std::optional<AddHugHelpfulSubComment> add_Hug_helpful_Sub_Comment;
    std::optional<Meta> meta;

    static ResponseHugHelpInnerComment fromJson(const Json &json);
    Json toJson() const;
};

} // namespace responsehelphug

using responsehelphug::ResponseHugHelpInnerComment;
