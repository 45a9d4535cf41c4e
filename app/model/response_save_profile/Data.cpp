/*
 * Converts one saved-item record between JSON and the Data fields. fromJson checks that the input
 * is an object, then reads each of the seven keys into its optional field. toJson writes them back
 * under the same names.
 */
#include "model/response_save_profile/Data.h"

namespace response_save_profile {

Data Data::fromJson(const Json &json)
{
    using namespace JsonModel;
    // The object check runs before any key is read, so a non-object input never reaches the field
    // reads below.
    requireObject(json, "data");
    Data data;
    data.commonissuesSaveId = readInt(json, "commonissuesSaveId");
    data.commonissues_id = readInt(json, "commonissues_id");
    data.community_con_id = readInt(json, "community_con_id");
    data.user_id = readInt(json, "user_id");
    data.title = readString(json, "title");
    data.description = readString(json, "description");
    data.photo = readString(json, "photo");
    return data;
}

Json Data::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    json["commonissuesSaveId"] = write(commonissuesSaveId);
    json["commonissues_id"] = write(commonissues_id);
    json["community_con_id"] = write(community_con_id);
    json["user_id"] = write(user_id);
    json["title"] = write(title);
    json["description"] = write(description);
    json["photo"] = write(photo);
    return json;
}

} // namespace response_save_profile
