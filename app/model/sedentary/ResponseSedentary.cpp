/*
 * Decodes the sedentary upload answer by passing the stored interval and the envelope to their own
 * fromJson through readObject. toJson writes back only the parts that are set.
 */
#include "model/sedentary/ResponseSedentary.h"

namespace sedentary {

ResponseSedentary ResponseSedentary::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseSedentary");
    ResponseSedentary response;
    response.addsedentaryafter = JsonModel::readObject<Addsedentaryafter>(json, "addsedentaryafter");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseSedentary::toJson() const
{
    Json json = Json::object();
    if (addsedentaryafter)
        json["addsedentaryafter"] = addsedentaryafter->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace sedentary
