#pragma once

#include "model/maincommunity/ExploreCommunityList.h"
#include "model/maincommunity/Meta.h"

#include <vector>

namespace maincommunity {

// The answer of the community list search of the "Ask" page.
class ResponseMainCommunity
{
public:
    std::optional<std::vector<ExploreCommunityList>> exploreCommunityList;
    std::optional<Meta> meta;

    static ResponseMainCommunity fromJson(const Json &json);
    // The list and the envelope, each only when present.
    Json toJson() const;
};

} // namespace maincommunity

using maincommunity::ResponseMainCommunity;
