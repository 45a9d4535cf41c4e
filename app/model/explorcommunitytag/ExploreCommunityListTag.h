#pragma once

#include "model/explorcommunity/CommunityPostFields.h"

namespace explorcommunitytag {

// A post of a topic, or the one opened post: the shared post fields and the
// signed-in user's marks and saved-item id.
class ExploreCommunityListTag : public explorcommunity::CommunityPostFields
{
public:
    std::optional<qint64> isHelpSelected; // 0: not marked helpful by the user; any other value: marked
    std::optional<qint64> isHugSelected; // 0: not hugged by the user; any other value: hugged
    std::optional<qint64> commonissuesSaveId; // the user's saved-item id; below 1: not saved

    static ExploreCommunityListTag fromJson(const Json &json);
    // All 20 keys in order, empty fields as null.
    Json toJson() const;
};

} // namespace explorcommunitytag

using explorcommunitytag::ExploreCommunityListTag;
