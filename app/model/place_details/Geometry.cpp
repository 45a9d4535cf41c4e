/*
 * Maps a place's geometry between JSON and Geometry, delegating the point to Location and the box
 * to Viewport.
 */
#include "model/place_details/Geometry.h"

namespace place_details {

Geometry Geometry::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "Geometry");
    Geometry geometry;
    geometry.location = JsonModel::readObject<Location>(json, "location");
    geometry.viewport = JsonModel::readObject<Viewport>(json, "viewport");
    return geometry;
}

Json Geometry::toJson() const
{
    Json json = Json::object();
    // Each part is written only when set, so an empty Geometry yields {}.
    if (location)
        json["location"] = location->toJson();
    if (viewport)
        json["viewport"] = viewport->toJson();
    return json;
}

} // namespace place_details
