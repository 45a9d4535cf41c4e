/*
 * Decodes and encodes the saved-list entry that a save returns. fromJson checks that the input is
 * an object, then fills each of the six fields from the key of the same name. toJson writes the
 * same six keys back through JsonModel::write, in the order they are read.
 */
#include "model/commonissue_save/CommonissuesSave.h"

namespace commonissue_save {

CommonissuesSave CommonissuesSave::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "commonissuesSave");
    CommonissuesSave save;
    // Each read runs only after requireObject has passed, so the helpers always get an object.
    save.commonissuesSaveId = readInt(json, "commonissuesSaveId");
    save.commonissues_id = readInt(json, "commonissues_id");
    save.community_con_id = readInt(json, "community_con_id");
    save.user_id = readInt(json, "user_id");
    save.title = readString(json, "title");
    save.description = readString(json, "description");
    return save;
}

Json CommonissuesSave::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["commonissuesSaveId"] = write(commonissuesSaveId);
    json["commonissues_id"] = write(commonissues_id);
    json["community_con_id"] = write(community_con_id);
    json["user_id"] = write(user_id);
    json["title"] = write(title);
    json["description"] = write(description);
    return json;
}

} // namespace commonissue_save
