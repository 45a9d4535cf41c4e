/*
 * Decodes and encodes the answer to removing a saved item. The removed Data record sits under
 * "commonissuesSave" and the envelope under "meta", and each part is handled by its own class.
 */
#include "model/response_save_profile/ResponseSaveDelete.h"

namespace response_save_profile {

ResponseSaveDelete ResponseSaveDelete::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseSaveDelete");
    ResponseSaveDelete response;
    response.commonissuesSave = JsonModel::readObject<Data>(json, "commonissuesSave");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseSaveDelete::toJson() const
{
    Json json = Json::object();
    // Each part is written only when set, so an unset record leaves out its key instead of writing
    // null.
    if (commonissuesSave)
        json["commonissuesSave"] = commonissuesSave->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace response_save_profile
