/*
 * Decodes the day's journal answer into four optional parts, each through its own fromJson by way
 * of readObject. Meta here is the journal's alias, whose search may only be null.
 */
#include "model/responseJournal/ResponseJournal.h"

namespace responseJournal {

ResponseJournal ResponseJournal::fromJson(const Json &json)
{
    using namespace JsonModel;
    requireObject(json, "ResponseJournal");
    ResponseJournal response;
    // The parts are independent of each other: an absent object leaves only its own field unset.
    response.heatrate_StatisticsDatewise = readObject<HeatrateStatisticsDatewise>(json, "heatrate_StatisticsDatewise");
    response.spo2_StatisticsDatewise = readObject<Spo2StatisticsDatewise>(json, "spo2_StatisticsDatewise");
    response.feelingData = readObject<FeelingData>(json, "feelingData");
    response.meta = readObject<Meta>(json, "meta");
    return response;
}

Json ResponseJournal::toJson() const
{
    // Encodes only the parts that are set, in the order they are decoded. An answer with nothing
    // set gives an empty object.
    Json json = Json::object();
    if (heatrate_StatisticsDatewise)
        json["heatrate_StatisticsDatewise"] = heatrate_StatisticsDatewise->toJson();
    if (spo2_StatisticsDatewise)
        json["spo2_StatisticsDatewise"] = spo2_StatisticsDatewise->toJson();
    if (feelingData)
        json["feelingData"] = feelingData->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace responseJournal
