#pragma once

#include "model/responsehelphug/AddHugHelpfulComment.h"
#include "model/responsehelphug/Meta.h"

#include <vector>

namespace responsehelphug {

// The answer to a comment, or to a hug or helpful mark on a post (given or
// taken back).
class ResponseExplorCommunityHugHelp
{
public:
    std::optional<AddHugHelpfulComment> add_Hug_helpful_Comment;
    std::optional<Meta> meta;

    static ResponseExplorCommunityHugHelp fromJson(const Json &json);
    Json toJson() const;
};

} // namespace responsehelphug

using responsehelphug::ResponseExplorCommunityHugHelp;
