/*
 * Decodes and re-encodes the answer to a recorded view: the updated Commonissues record and the
 * meta envelope, each optional.
 */
#include "model/commonissue/ResponseView.h"

namespace commonissue {

ResponseView ResponseView::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseView");
    ResponseView response;
    response.commonissues = JsonModel::readObject<Commonissues>(json, "commonissues");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseView::toJson() const
{
    Json json = Json::object();
    // Parts that are absent are skipped, so the output holds only the keys that were decoded.
    if (commonissues)
        json["commonissues"] = commonissues->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace commonissue
