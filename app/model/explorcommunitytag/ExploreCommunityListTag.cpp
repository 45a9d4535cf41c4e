/*
 * Decodes and encodes a post of a topic, or the one opened post. readPostFields fills the
 * seventeen shared fields, then the user's two marks and the saved-item id are read. toJson writes
 * those three after the shared keys, in the same order.
 */
#include "model/explorcommunitytag/ExploreCommunityListTag.h"

namespace explorcommunitytag {

ExploreCommunityListTag ExploreCommunityListTag::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "exploreCommunityList");
    ExploreCommunityListTag record;
    record.readPostFields(json);
    // These are read after the shared fields, so the extra keys stay last in both directions.
    record.isHelpSelected = readInt(json, "isHelpSelected");
    record.isHugSelected = readInt(json, "isHugSelected");
    record.commonissuesSaveId = readInt(json, "commonissuesSaveId");
    return record;
}

Json ExploreCommunityListTag::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    writePostFields(json);
    json["isHelpSelected"] = write(isHelpSelected);
    json["isHugSelected"] = write(isHugSelected);
    json["commonissuesSaveId"] = write(commonissuesSaveId);
    return json;
}

} // namespace explorcommunitytag
