/*
 * Decodes a page of a topic's posts. The array key is the same "exploreCommunityList" as the
 * feed's, but each element becomes an ExploreCommunityListTag, so the user's marks are kept.
 */
#include "model/explorcommunitytag/ResponseExplorCommunityTag.h"

namespace explorcommunitytag {

ResponseExplorCommunityTag ResponseExplorCommunityTag::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseExplorCommunityTag");
    ResponseExplorCommunityTag response;
    response.exploreCommunityList = JsonModel::readList<ExploreCommunityListTag>(json, "exploreCommunityList");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseExplorCommunityTag::toJson() const
{
    Json json = Json::object();
    // The list is written only when set, and it comes before the envelope.
    if (exploreCommunityList)
        json["exploreCommunityList"] = JsonModel::writeList(*exploreCommunityList);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace explorcommunitytag
