/*
 * Decodes the reading upload's answer: the stored Reading under "reading" and, under "meta", the
 * envelope whose search is text.
 */
#include "model/reading_live/ResponseLiveReading.h"

namespace reading_live {

ResponseLiveReading ResponseLiveReading::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseLiveReading");
    ResponseLiveReading response;
    response.reading = JsonModel::readObject<Reading>(json, "reading");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseLiveReading::toJson() const
{
    // Unset parts are skipped rather than nulled, unlike the flat records beneath them.
    Json json = Json::object();
    if (reading)
        json["reading"] = reading->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace reading_live
