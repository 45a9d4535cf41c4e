#pragma once

#include "model/place_details/Location.h"
#include "model/place_details/Viewport.h"

namespace place_details {

// Where a place lies.
class Geometry
{
public:
    std::optional<Location> location;
    std::optional<Viewport> viewport;

    static Geometry fromJson(const Json &json);
    // Absent parts are left out.
    Json toJson() const;
};

} // namespace place_details
