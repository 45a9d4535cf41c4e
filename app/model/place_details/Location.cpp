/*
 * Maps a map point between JSON and Location as two floating-point numbers.
 */
#include "model/place_details/Location.h"

namespace place_details {

Location Location::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "Location");
    Location location;
    location.lat = JsonModel::readDouble(json, "lat");
    location.lng = JsonModel::readDouble(json, "lng");
    return location;
}

Json Location::toJson() const
{
    Json json = Json::object();
    // Both keys are written even when unset.
    json["lat"] = JsonModel::write(lat);
    json["lng"] = JsonModel::write(lng);
    return json;
}

} // namespace place_details
