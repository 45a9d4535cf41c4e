/*
 * Decodes and encodes a feed post: the shared post fields plus "photo". photo is read with readAny
 * and written back as it came.
 */
#include "model/explorcommunity/ExploreCommunityList.h"

namespace explorcommunity {

ExploreCommunityList ExploreCommunityList::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "exploreCommunityList");
    ExploreCommunityList record;
    record.readPostFields(json);
    record.photo = readAny(json, "photo");
    return record;
}

Json ExploreCommunityList::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // The shared keys go in first, so "photo" is assigned last.
    writePostFields(json);
    json["photo"] = write(photo);
    return json;
}

} // namespace explorcommunity
