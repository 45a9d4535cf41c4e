/*
 * Writes a new post's body as a flat Json object of nine keys. user_id and created_by are plain
 * numbers sent as they stand, 0 if never set, and the seven optional fields pass through
 * JsonModel::write.
 */
#include "model/add_explorCommunity/RequestaddExplorCommunity.h"

namespace add_explorCommunity {

Json RequestaddExplorCommunity::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["user_id"] = user_id;
    json["community_con_date"] = write(community_con_date);
    json["community_con_uid"] = write(community_con_uid);
    json["community_con_title"] = write(community_con_title);
    json["community_con_img_post"] = write(community_con_img_post);
    json["community_con_content"] = write(community_con_content);
    json["created_date"] = write(created_date);
    json["created_by"] = created_by;
    json["tag_name"] = write(tag_name);
    return json;
}

} // namespace add_explorCommunity
