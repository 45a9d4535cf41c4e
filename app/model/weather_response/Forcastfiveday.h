#pragma once

#include "model/weather_response/WeatherItem.h"

namespace weather_response {

// One day of the five-day forecast ("forcastfiveday").
class Forcastfiveday : public WeatherItem
{
public:
    static Forcastfiveday fromJson(const Json &json);
};

} // namespace weather_response

using weather_response::Forcastfiveday;
