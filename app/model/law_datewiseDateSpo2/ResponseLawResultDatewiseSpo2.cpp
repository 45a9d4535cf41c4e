/*
 * Decodes and encodes the low SpO2 list answer, handing its items and envelope to their own types.
 */
#include "model/law_datewiseDateSpo2/ResponseLawResultDatewiseSpo2.h"

namespace law_datewiseDateSpo2 {

ResponseLawResultDatewiseSpo2 ResponseLawResultDatewiseSpo2::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseLawResultDatewiseSpo2");
    ResponseLawResultDatewiseSpo2 response;
    // Each item is decoded in turn, so one bad item fails the whole answer rather than being
    // skipped.
    response.spo2_ListDatewise = JsonModel::readList<Spo2ListLawDatewise>(json, "spo2_ListDatewise");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseLawResultDatewiseSpo2::toJson() const
{
    Json json = Json::object();
    // An unset list leaves the key out, while an empty one writes an empty array, so absent and
    // empty stay apart.
    if (spo2_ListDatewise)
        json["spo2_ListDatewise"] = JsonModel::writeList(*spo2_ListDatewise);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace law_datewiseDateSpo2
