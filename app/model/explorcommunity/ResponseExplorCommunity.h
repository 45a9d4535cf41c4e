#pragma once

#include "model/explorcommunity/ExploreCommunityList.h"
#include "model/explorcommunity/Meta.h"

#include <vector>

namespace explorcommunity {

// A page of the feed, or the post just made. "exploreCommunityList" absent or
// null leaves no list at all; an empty array gives an empty list.
class ResponseExplorCommunity
{
public:
    std::optional<std::vector<ExploreCommunityList>> exploreCommunityList;
    std::optional<Meta> meta;

    static ResponseExplorCommunity fromJson(const Json &json);
    Json toJson() const;
};

} // namespace explorcommunity

using explorcommunity::ResponseExplorCommunity;
