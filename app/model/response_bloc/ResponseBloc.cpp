/*
 * Decodes the feature block answer: the Data flags under "data" and, under "meta", the envelope
 * whose search and filter are text.
 */
#include "model/response_bloc/ResponseBloc.h"

namespace response_bloc {

ResponseBloc ResponseBloc::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseBloc");
    ResponseBloc response;
    response.data = JsonModel::readObject<Data>(json, "data");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseBloc::toJson() const
{
    // Unset parts are left out of the output.
    Json json = Json::object();
    if (data)
        json["data"] = data->toJson();
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace response_bloc
