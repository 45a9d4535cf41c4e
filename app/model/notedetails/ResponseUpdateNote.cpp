/*
 * Decodes and re-encodes the update answer, which carries only the meta envelope; no other key of
 * the answer is kept.
 */
#include "model/notedetails/ResponseUpdateNote.h"

namespace notedetails {

ResponseUpdateNote ResponseUpdateNote::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseUpdateNote");
    ResponseUpdateNote response;
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseUpdateNote::toJson() const
{
    Json json = Json::object();
    // An unset meta yields an empty object, {}.
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace notedetails
