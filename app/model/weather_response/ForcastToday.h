#pragma once

#include "model/weather_response/WeatherItem.h"

namespace weather_response {

// One hour of today's forecast ("forcastToday").
class ForcastToday : public WeatherItem
{
public:
    static ForcastToday fromJson(const Json &json);
};

} // namespace weather_response

using weather_response::ForcastToday;
