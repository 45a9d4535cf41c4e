/*
 * Decodes and re-encodes the answer to marking notifications seen; only meta is kept.
 */
#include "model/notification/ResponseSetCount.h"

namespace notification {

ResponseSetCount ResponseSetCount::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseSetCount");
    ResponseSetCount response;
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseSetCount::toJson() const
{
    Json json = Json::object();
    // With no meta the result is an empty object, {}.
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace notification
