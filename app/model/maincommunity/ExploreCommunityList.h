#pragma once

#include "model/JsonModel.h"

namespace maincommunity {

// One post of the community list searched from the "Ask" page: the feed
// post's keys without the picture list, each kept as any JSON value.
class ExploreCommunityList
{
public:
    std::optional<Json> community_con_uid;
    std::optional<Json> helpful;
    std::optional<Json> hug;
    std::optional<Json> is_admin;
    std::optional<Json> stage_name;
    std::optional<Json> photo_url;
    std::optional<Json> name;
    std::optional<Json> rowNum;
    std::optional<Json> community_con_id;
    std::optional<Json> user_id;
    std::optional<Json> community_con_date;
    std::optional<Json> community_con_title;
    std::optional<Json> community_con_content;
    std::optional<Json> tag_id;
    std::optional<Json> tag_name;
    std::optional<Json> countComment;
    std::optional<Json> photo;

    static ExploreCommunityList fromJson(const Json &json);
    // The 17 keys in this order, empty ones as null.
    Json toJson() const;
};

} // namespace maincommunity
