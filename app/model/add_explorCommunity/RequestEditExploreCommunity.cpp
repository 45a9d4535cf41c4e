/*
 * Writes an edited post as one flat Json object of seventeen keys. Only user_id and updated_by are
 * plain numbers written directly, and they are 0 when never set; every other field is optional and
 * goes through JsonModel::write.
 */
#include "model/add_explorCommunity/RequestEditExploreCommunity.h"

namespace add_explorCommunity {

Json RequestEditExploreCommunity::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["community_con_id"] = write(community_con_id);
    json["user_id"] = user_id;
    json["community_con_date"] = write(community_con_date);
    json["community_con_uid"] = write(community_con_uid);
    json["community_con_title"] = write(community_con_title);
    json["community_con_content"] = write(community_con_content);
    json["updated_date"] = write(updated_date);
    // As with user_id, a caller that never sets updated_by sends 0.
    json["updated_by"] = updated_by;
    json["tag_name"] = write(tag_name);
    json["helpful"] = write(helpful);
    json["hug"] = write(hug);
    json["stage_name"] = write(stage_name);
    json["photo_url"] = write(photo_url);
    json["name"] = write(name);
    json["rowNum"] = write(rowNum);
    json["tag_id"] = write(tag_id);
    json["countComment"] = write(countComment);
    return json;
}

} // namespace add_explorCommunity
