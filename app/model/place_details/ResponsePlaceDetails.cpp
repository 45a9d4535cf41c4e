/*
 * Decodes and re-encodes a Places details answer: whether attributions are present, the place
 * through Result, and the status text.
 */
#include "model/place_details/ResponsePlaceDetails.h"

namespace place_details {

ResponsePlaceDetails ResponsePlaceDetails::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponsePlaceDetails");
    ResponsePlaceDetails response;
    const auto attributions = json.find("html_attributions");
    // An absent or null key leaves the field unset. An array of any length sets it to an empty
    // vector and drops the elements.
    if (attributions != json.end() && !attributions->is_null()) {
        // A non-array value, such as a string, throws instead.
        if (!attributions->is_array())
            throw JsonTypeError("html_attributions", "List<dynamic>", *attributions);
        response.html_attributions = std::vector<Json>();
    }
    response.result = JsonModel::readObject<Result>(json, "result");
    response.status = JsonModel::readString(json, "status");
    return response;
}

Json ResponsePlaceDetails::toJson() const
{
    Json json = Json::object();
    // Only presence is kept, so ["a"] decodes and writes back as [].
    if (html_attributions)
        json["html_attributions"] = Json::array();
    if (result)
        json["result"] = result->toJson();
    json["status"] = JsonModel::write(status);
    return json;
}

} // namespace place_details
