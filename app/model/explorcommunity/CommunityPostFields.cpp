/*
 * Holds the reading and writing shared by both kinds of feed post. Subclasses call readPostFields
 * after their own requireObject and before reading their extra keys. They call writePostFields on
 * an object they created before adding their extra keys, so the shared keys always come first in
 * the assignments.
 */
#include "model/explorcommunity/CommunityPostFields.h"

namespace explorcommunity {

void CommunityPostFields::readPostFields(const Json &json)
{
    using namespace JsonModel;
    // There is no object check here, so the caller must check first; both fromJson methods that
    // call this do so.
    community_con_uid = readString(json, "community_con_uid");
    helpful = readInt(json, "helpful");
    hug = readInt(json, "hug");
    // is_admin is read as a bool; it is the only one of the seventeen keys not read as an integer
    // or a string.
    is_admin = readBool(json, "is_admin");
    stage_name = readString(json, "stage_name");
    photo_url = readString(json, "photo_url");
    name = readString(json, "name");
    rowNum = readInt(json, "rowNum");
    community_con_id = readInt(json, "community_con_id");
    user_id = readInt(json, "user_id");
    community_con_date = readString(json, "community_con_date");
    community_con_title = readString(json, "community_con_title");
    community_con_img_post = readString(json, "community_con_img_post");
    community_con_content = readString(json, "community_con_content");
    tag_id = readInt(json, "tag_id");
    tag_name = readString(json, "tag_name");
    countComment = readInt(json, "countComment");
}

void CommunityPostFields::writePostFields(Json &json) const
{
    using JsonModel::write;
    // This assigns into the caller's object, so any keys already there with these names are
    // overwritten.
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
    json["community_con_img_post"] = write(community_con_img_post);
    json["community_con_content"] = write(community_con_content);
    json["tag_id"] = write(tag_id);
    json["tag_name"] = write(tag_name);
    json["countComment"] = write(countComment);
}

} // namespace explorcommunity
