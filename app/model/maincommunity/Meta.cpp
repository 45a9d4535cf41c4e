/*
 * Converts the community list's envelope between JSON and seven optional fields, each kept as any
 * JSON value.
 */
#include "model/maincommunity/Meta.h"

namespace maincommunity {

Meta Meta::fromJson(const Json &json)
{
    using JsonModel::readAny;
    // A value that is not an object fails here, before any field is read.
    JsonModel::requireObject(json, "meta");
    Meta meta;
    meta.message = readAny(json, "message");
    meta.status = readAny(json, "status");
    // code is kept as whatever JSON value came, so 1 and "1" stay different values after decoding.
    meta.code = readAny(json, "code");
    meta.total = readAny(json, "total");
    meta.search = readAny(json, "search");
    meta.per_page = readAny(json, "per_page");
    meta.current_page = readAny(json, "current_page");
    return meta;
}

Json Meta::toJson() const
{
    using JsonModel::write;
    Json json = Json::object();
    // All seven keys are written, so a key missing on input returns as null.
    json["message"] = write(message);
    json["status"] = write(status);
    json["code"] = write(code);
    json["total"] = write(total);
    json["search"] = write(search);
    json["per_page"] = write(per_page);
    json["current_page"] = write(current_page);
    return json;
}

} // namespace maincommunity
