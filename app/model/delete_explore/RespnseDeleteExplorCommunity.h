#pragma once

#include "model/explorcommunitytag/ExploreCommunityListTag.h"
#include "model/delete_explore/Meta.h"

#include <vector>

namespace delete_explore {

// The answer to an edit or a deletion: the post as it now is.
class RespnseDeleteExplorCommunity
{
public:
    std::optional<ExploreCommunityListTag> exploreCommunity;
    std::optional<Meta> meta;

    static RespnseDeleteExplorCommunity fromJson(const Json &json);
    Json toJson() const;
};

} // namespace delete_explore

using delete_explore::RespnseDeleteExplorCommunity;
