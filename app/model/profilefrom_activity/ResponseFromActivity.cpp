/*
 * Decodes and encodes the activity answer: a list of Msglst lines under "msglst" and the envelope
 * under "meta". Both parts are optional.
 */
#include "model/profilefrom_activity/ResponseFromActivity.h"

namespace profilefrom_activity {

ResponseFromActivity ResponseFromActivity::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseFromActivity");
    ResponseFromActivity response;
    response.msglst = JsonModel::readList<Msglst>(json, "msglst");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseFromActivity::toJson() const
{
    Json json = Json::object();
    // An unset part is left out rather than written as null, so an unset list gives no "msglst"
    // key at all.
    if (msglst)
        json["msglst"] = JsonModel::writeList(*msglst);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace profilefrom_activity
