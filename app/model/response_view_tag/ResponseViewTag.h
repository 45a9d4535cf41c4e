#pragma once

#include "model/explorcommunitytag/ExploreCommunityListTag.h"
#include "model/response_comment/ViewCommentOfComment.h"
#include "model/response_view_tag/Meta.h"

#include <vector>

namespace response_view_tag {

// One opened post (the list's first element) and its comments.
class ResponseViewTag
{
public:
    std::optional<std::vector<ExploreCommunityListTag>> exploreCommunityList;
    std::optional<std::vector<ViewCommentOfComment>> view_commentOfComment;
    std::optional<Meta> meta;

    static ResponseViewTag fromJson(const Json &json);
    Json toJson() const;
};

} // namespace response_view_tag

using response_view_tag::ResponseViewTag;
