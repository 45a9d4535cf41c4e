/*
 * Decodes and encodes the low heart-rate list answer, handing its items and envelope to their own
 * types.
 */
#include "model/law_datewiseDataHr/ResponseLawResultDatewiseHr.h"

namespace law_datewiseDataHr {

ResponseLawResultDatewiseHr ResponseLawResultDatewiseHr::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseLawResultDatewiseHr");
    ResponseLawResultDatewiseHr response;
    // The key is the same as in the heart-rate list answer, but the items are read as the
    // low-reading type, whose reading must be a whole number.
    response.heatrate_ListDatewiseList =
        JsonModel::readList<HeatrateListDatewiseHrList>(json, "heatrate_ListDatewiseList");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseLawResultDatewiseHr::toJson() const
{
    Json json = Json::object();
    // An unset list leaves the key out; an empty one writes an empty array.
    if (heatrate_ListDatewiseList)
        json["heatrate_ListDatewiseList"] = JsonModel::writeList(*heatrate_ListDatewiseList);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace law_datewiseDataHr
