/*
 * Decodes the SpO2 list answer: readList turns the array into Spo2ListDatewise items, and
 * readObject decodes the envelope.
 */
#include "model/spo2list/ResponseSPO2List.h"

namespace spo2list {

ResponseSPO2List ResponseSPO2List::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseSPO2List");
    ResponseSPO2List response;
    response.spo2_ListDatewiseList = JsonModel::readList<Spo2ListDatewise>(json, "spo2_ListDatewiseList");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseSPO2List::toJson() const
{
    Json json = Json::object();
    // A list that is set but empty still writes its key; only an unset list leaves the key out.
    if (spo2_ListDatewiseList)
        json["spo2_ListDatewiseList"] = JsonModel::writeList(*spo2_ListDatewiseList);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace spo2list
