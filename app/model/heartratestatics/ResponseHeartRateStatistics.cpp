/*
 * Decodes and encodes the heart-rate statistics answer, handing the statistics record and the
 * envelope to their own types.
 */
#include "model/heartratestatics/ResponseHeartRateStatistics.h"

namespace heartratestatics {

ResponseHeartRateStatistics ResponseHeartRateStatistics::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseHeartRateStatistics");
    ResponseHeartRateStatistics response;
    // The record is decoded only when its key is present, so an answer without statistics still
    // yields its envelope.
    response.heatrate_StatisticsDatewise =
        JsonModel::readObject<HeatrateStatisticsDatewise>(json, "heatrate_StatisticsDatewise");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseHeartRateStatistics::toJson() const
{
    Json json = Json::object();
    // An absent record leaves its key out rather than writing null.
    if (heatrate_StatisticsDatewise)
        json["heatrate_StatisticsDatewise"] = heatrate_StatisticsDatewise->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace heartratestatics
