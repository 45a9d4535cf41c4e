#pragma once

#include "model/JsonModel.h"

namespace place_details {

// A point on the map.
class Location
{
public:
    std::optional<double> lat;
    std::optional<double> lng;

    static Location fromJson(const Json &json);
    Json toJson() const;
};

} // namespace place_details
