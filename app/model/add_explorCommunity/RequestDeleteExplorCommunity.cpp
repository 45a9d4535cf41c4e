/*
 * Writes the post-deletion body: the post id and the deletion time go through JsonModel::write,
 * and the deleting user's id goes in as a plain number.
 */
#include "model/add_explorCommunity/RequestDeleteExplorCommunity.h"

namespace add_explorCommunity {

Json RequestDeleteExplorCommunity::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["community_con_id"] = write(community_con_id);
    json["deleted_date"] = write(deleted_date);
    json["deleted_by"] = deleted_by;
    return json;
}

} // namespace add_explorCommunity
