/*
 * Decodes the save answer into its entry and its envelope after checking for an object. toJson
 * writes back only the parts that are present.
 */
#include "model/commonissue_save/ResponseSave.h"

namespace commonissue_save {

ResponseSave ResponseSave::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseSave");
    ResponseSave response;
    // The nested entry goes through the same readObject helper as the envelope, with the record
    // type given as the template argument.
    response.commonissuesSave = JsonModel::readObject<CommonissuesSave>(json, "commonissuesSave");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseSave::toJson() const
{
    Json json = Json::object();
    if (commonissuesSave)
        json["commonissuesSave"] = commonissuesSave->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace commonissue_save
