/*
 * Decodes and encodes the profile answer, which is a Userprofile under "userprofile" plus the
 * envelope under "meta". Each part is delegated to its own class.
 */
#include "model/responsegetuser/ResponseGetUser.h"

namespace responsegetuser {

ResponseGetUser ResponseGetUser::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseGetUser");
    ResponseGetUser response;
    response.userprofile = JsonModel::readObject<Userprofile>(json, "userprofile");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseGetUser::toJson() const
{
    Json json = Json::object();
    // An unset profile leaves out its key rather than writing null.
    if (userprofile)
        json["userprofile"] = userprofile->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace responsegetuser
