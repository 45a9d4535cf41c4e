/*
 * Decodes the answer to a post edit or deletion. The post comes back as an
 * ExploreCommunityListTag, with the user's marks, next to the delete_explore envelope. toJson
 * writes each part only when it is set.
 */
#include "model/delete_explore/RespnseDeleteExplorCommunity.h"

namespace delete_explore {

RespnseDeleteExplorCommunity RespnseDeleteExplorCommunity::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "RespnseDeleteExplorCommunity");
    RespnseDeleteExplorCommunity response;
    // This reuses the topic post record, so this answer decodes the same fields as a post in a
    // topic's list.
    response.exploreCommunity = JsonModel::readObject<ExploreCommunityListTag>(json, "exploreCommunity");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json RespnseDeleteExplorCommunity::toJson() const
{
    Json json = Json::object();
    if (exploreCommunity)
        json["exploreCommunity"] = exploreCommunity->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace delete_explore
