/*
 * Encodes the body that takes back a mark on a post, keyed by community_con_uid. An unset user_id
 * is sent as 0.
 */
#include "model/requesthugandhelp/RequestRemoveHelp.h"

namespace requesthugandhelp {

Json RequestRemoveHelp::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["community_con_uid"] = write(community_con_uid);
    json["user_id"] = user_id;
    return json;
}

} // namespace requesthugandhelp
