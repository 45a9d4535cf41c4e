/*
 * Converts one community post between JSON and seventeen optional fields. Each field is held as
 * any JSON value, so no field has a required kind. An id sent as a number or as text decodes
 * either way and is written back as it came. The only kind the code checks itself is that the post
 * is an object.
 */
#include "model/maincommunity/ExploreCommunityList.h"

namespace maincommunity {

ExploreCommunityList ExploreCommunityList::fromJson(const Json &json)
{
    using JsonModel::readAny;
    // A value that is not an object fails here; the error text names the list key under which the
    // posts arrive.
    JsonModel::requireObject(json, "exploreCommunityList");
    ExploreCommunityList post;
    // The fields are read in the same order toJson() writes them, which keeps the two lists easy
    // to compare when a key is added.
    post.community_con_uid = readAny(json, "community_con_uid");
    post.helpful = readAny(json, "helpful");
    post.hug = readAny(json, "hug");
    post.is_admin = readAny(json, "is_admin");
    post.stage_name = readAny(json, "stage_name");
    post.photo_url = readAny(json, "photo_url");
    post.name = readAny(json, "name");
    post.rowNum = readAny(json, "rowNum");
    post.community_con_id = readAny(json, "community_con_id");
    post.user_id = readAny(json, "user_id");
    post.community_con_date = readAny(json, "community_con_date");
    post.community_con_title = readAny(json, "community_con_title");
    post.community_con_content = readAny(json, "community_con_content");
    post.tag_id = readAny(json, "tag_id");
    post.tag_name = readAny(json, "tag_name");
    post.countComment = readAny(json, "countComment");
    post.photo = readAny(json, "photo");
    return post;
}

Json ExploreCommunityList::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // Every field is written even when empty, so the output always holds all seventeen keys; a
    // post missing "photo" comes back with "photo" as null.
    json["community_con_uid"] = write(community_con_uid);
    json["helpful"] = write(helpful);
    json["hug"] = write(hug);
    json["is_admin"] = write(is_admin);
    json["stage_name"] = write(stage_name);
    json["photo_url"] = write(photo_url);
    json["name"] = write(name);
    json["rowNum"] = write(rowNum);
    json["community_con_id"] = write(community_con_id);
    json["user_id"] = write(user_id);
    json["community_con_date"] = write(community_con_date);
    json["community_con_title"] = write(community_con_title);
    json["community_con_content"] = write(community_con_content);
    json["tag_id"] = write(tag_id);
    json["tag_name"] = write(tag_name);
    json["countComment"] = write(countComment);
    json["photo"] = write(photo);
    return json;
}

} // namespace maincommunity
