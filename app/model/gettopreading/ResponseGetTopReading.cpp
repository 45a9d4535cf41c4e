/*
 * Decodes the top reading answer. After an object check, it reads the summary under "maxData",
 * then an envelope whose search and filter accept null only. toJson writes back only the parts
 * that are set.
 */
#include "model/gettopreading/ResponseGetTopReading.h"

namespace gettopreading {

ResponseGetTopReading ResponseGetTopReading::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseGetTopReading");
    ResponseGetTopReading response;
    response.maxData = JsonModel::readObject<MaxData>(json, "maxData");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseGetTopReading::toJson() const
{
    Json json = Json::object();
    if (maxData)
        json["maxData"] = maxData->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace gettopreading
