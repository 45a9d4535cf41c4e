/*
 * Decodes and encodes the community list answer, handing the posts and the envelope to their own
 * types.
 */
#include "model/maincommunity/ResponseMainCommunity.h"

namespace maincommunity {

ResponseMainCommunity ResponseMainCommunity::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseMainCommunity");
    ResponseMainCommunity response;
    // An absent or null list leaves the field unset rather than empty.
    response.exploreCommunityList = JsonModel::readList<ExploreCommunityList>(json, "exploreCommunityList");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseMainCommunity::toJson() const
{
    Json json = Json::object();
    // An unset list leaves the key out; an empty one writes an empty array.
    if (exploreCommunityList)
        json["exploreCommunityList"] = JsonModel::writeList(*exploreCommunityList);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace maincommunity
