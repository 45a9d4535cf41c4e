#pragma once

#include "model/place_details/Location.h"

namespace place_details {

// The box that shows a place whole.
class Viewport
{
public:
    std::optional<Location> northeast;
    std::optional<Location> southwest;

    static Viewport fromJson(const Json &json);
    // Absent corners are left out.
    Json toJson() const;
};

} // namespace place_details
