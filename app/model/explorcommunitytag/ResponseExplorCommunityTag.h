/*
 * Holds a decoded topic page: a list of ExploreCommunityListTag posts and the explorcommunitytag
 * envelope. Each is kept in an optional, so an answer missing a part can be told apart from an
 * empty one.
 */
#pragma once

#include "model/explorcommunitytag/ExploreCommunityListTag.h"
#include "model/explorcommunitytag/Meta.h"

#include <vector>

namespace explorcommunitytag {

// A page of a topic's posts.
class ResponseExplorCommunityTag
{
public:
    // This stays unset when fromJson finds no list, and toJson then writes no key for it.
    std::optional<std::vector<ExploreCommunityListTag>> exploreCommunityList;
    // This uses the topic envelope, whose "search" is read as text.
    std::optional<Meta> meta;

    // Checks that the input is an object before any key is read, then decodes both keys through
    // the JsonModel helpers.
    static ResponseExplorCommunityTag fromJson(const Json &json);
    // Writes only the keys whose fields are set: the list first, then meta.
    Json toJson() const;
};

} // namespace explorcommunitytag

using explorcommunitytag::ResponseExplorCommunityTag;
