/*
 * Wraps the sedentary statistics record and its envelope, each decoded by its own fromJson through
 * readObject.
 */
#include "model/sedentary_statistics/ResponseStatstics.h"

namespace sedentary_statistics {

ResponseStatstics ResponseStatstics::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseStatstics");
    ResponseStatstics response;
    response.sedentaryStatistic = JsonModel::readObject<SedentaryStatistic>(json, "sedentaryStatistic");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseStatstics::toJson() const
{
    Json json = Json::object();
    // An unset part is left out rather than written as null, so absent keys stay absent after a
    // round trip.
    if (sedentaryStatistic)
        json["sedentaryStatistic"] = sedentaryStatistic->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace sedentary_statistics
