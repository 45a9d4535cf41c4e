/*
 * Decodes and encodes the heart-rate list answer, handing the readings to their item type and the
 * envelope to Meta.
 */
#include "model/heartrate/ResponseHeartRate.h"

namespace heartrate {

ResponseHeartRate ResponseHeartRate::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseHeartRate");
    ResponseHeartRate response;
    response.heatrate_ListDatewiseList =
        JsonModel::readList<HeatrateListDatewiseList>(json, "heatrate_ListDatewiseList");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseHeartRate::toJson() const
{
    Json json = Json::object();
    // An unset list leaves the key out, while an empty list writes an empty array, so a round trip
    // keeps absent and empty apart.
    if (heatrate_ListDatewiseList)
        json["heatrate_ListDatewiseList"] = JsonModel::writeList(*heatrate_ListDatewiseList);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace heartrate
