/*
 * Decodes and encodes the saved-items answer. A list of Data records sits under "data" and the
 * envelope under "meta", and each part is read and written through its own class.
 */
#include "model/response_save_profile/ResponseProfileSaveList.h"

namespace response_save_profile {

ResponseProfileSaveList ResponseProfileSaveList::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseProfileSaveList");
    ResponseProfileSaveList response;
    response.data = JsonModel::readList<Data>(json, "data");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseProfileSaveList::toJson() const
{
    Json json = Json::object();
    // Unlike the record classes, an unset part is left out rather than written as null, so a
    // response with no list gives JSON without a "data" key.
    if (data)
        json["data"] = JsonModel::writeList(*data);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace response_save_profile
