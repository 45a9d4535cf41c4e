/*
 * Decodes and encodes one month's highlighted days. DateHighlight decodes the records under
 * "dateHighlight", and the envelope sits under "meta".
 */
#include "model/responseevent/ResponseHighLightDate.h"

namespace responseevent {

ResponseHighLightDate ResponseHighLightDate::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseHighLightDate");
    ResponseHighLightDate response;
    response.dateHighlight = JsonModel::readList<DateHighlight>(json, "dateHighlight");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseHighLightDate::toJson() const
{
    Json json = Json::object();
    // Only set parts are written. An unset list leaves out the key, while an empty list writes an
    // empty array.
    if (dateHighlight)
        json["dateHighlight"] = JsonModel::writeList(*dateHighlight);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace responseevent
