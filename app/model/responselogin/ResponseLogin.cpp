/*
 * Decodes and encodes the sign-in, sign-up and renewal answer. It holds the User under "user" and
 * the envelope under "meta", and decoding the User also stores the session values.
 */
#include "model/responselogin/ResponseLogin.h"

namespace responselogin {

ResponseLogin ResponseLogin::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseLogin");
    ResponseLogin response;
    response.user = JsonModel::readObject<User>(json, "user");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseLogin::toJson() const
{
    Json json = Json::object();
    // Only set parts are written. Encoding is pure and does not touch storage again.
    if (user)
        json["user"] = user->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace responselogin
