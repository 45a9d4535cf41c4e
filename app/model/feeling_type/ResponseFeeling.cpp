/*
 * Decodes the feeling upload's answer. After an object check, it reads the stored feeling under
 * "obj_add_how_I_feeling", then the feeling_type envelope, whose search and filter accept null
 * only. toJson writes back only the parts that are set.
 */
#include "model/feeling_type/ResponseFeeling.h"

namespace feeling_type {

ResponseFeeling ResponseFeeling::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseFeeling");
    ResponseFeeling response;
    response.obj_add_how_I_feeling = JsonModel::readObject<ObjAddHowIFeeling>(json, "obj_add_how_I_feeling");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseFeeling::toJson() const
{
    Json json = Json::object();
    if (obj_add_how_I_feeling)
        json["obj_add_how_I_feeling"] = obj_add_how_I_feeling->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace feeling_type
