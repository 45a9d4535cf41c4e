#pragma once

#include "model/explorcommunity/CommunityPostFields.h"

namespace explorcommunity {

// A post of the feed: the shared post fields and "photo", which is carried
// and written back but never shown.
class ExploreCommunityList : public CommunityPostFields
{
public:
    std::optional<Json> photo; // any value, kept as it came

    static ExploreCommunityList fromJson(const Json &json);
    // All 18 keys in order, empty fields as null.
    Json toJson() const;
};

} // namespace explorcommunity

using explorcommunity::ExploreCommunityList;
