/*
 * Decodes the feed answer. After an object check, it reads the "exploreCommunityList" array of
 * feed posts and then the envelope. toJson writes each part only when it is set.
 */
#include "model/explorcommunity/ResponseExplorCommunity.h"

namespace explorcommunity {

ResponseExplorCommunity ResponseExplorCommunity::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseExplorCommunity");
    ResponseExplorCommunity response;
    response.exploreCommunityList = JsonModel::readList<ExploreCommunityList>(json, "exploreCommunityList");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseExplorCommunity::toJson() const
{
    Json json = Json::object();
    // This check keeps an absent list absent on the way out, instead of writing an empty array.
    if (exploreCommunityList)
        json["exploreCommunityList"] = JsonModel::writeList(*exploreCommunityList);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace explorcommunity
