/*
 * Reads and writes the SpO2 statistics answer; the period record and the envelope each go through
 * readObject. toJson writes a key only for a part that was set, so absent keys stay absent.
 */
#include "model/spo2Statatics/ResponseSPO2Statics.h"

namespace spo2Statatics {

ResponseSPO2Statics ResponseSPO2Statics::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseSPO2Statics");
    ResponseSPO2Statics response;
    response.spo2_StatisticsDatewise =
        JsonModel::readObject<Spo2StatisticsDatewise>(json, "spo2_StatisticsDatewise");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseSPO2Statics::toJson() const
{
    Json json = Json::object();
    if (spo2_StatisticsDatewise)
        json["spo2_StatisticsDatewise"] = spo2_StatisticsDatewise->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace spo2Statatics
