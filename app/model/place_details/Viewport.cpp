/*
 * Maps the box that frames a place between JSON and Viewport as two corner points, each decoded
 * and written by Location.
 */
#include "model/place_details/Viewport.h"

namespace place_details {

Viewport Viewport::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "Viewport");
    Viewport viewport;
    viewport.northeast = JsonModel::readObject<Location>(json, "northeast");
    viewport.southwest = JsonModel::readObject<Location>(json, "southwest");
    return viewport;
}

Json Viewport::toJson() const
{
    Json json = Json::object();
    // Corners are written only when set, so an answer with one corner comes back with a single
    // key.
    if (northeast)
        json["northeast"] = northeast->toJson();
    if (southwest)
        json["southwest"] = southwest->toJson();
    return json;
}

} // namespace place_details
