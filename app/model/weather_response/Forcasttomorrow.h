#pragma once

#include "model/weather_response/WeatherItem.h"

namespace weather_response {

// One entry of tomorrow's forecast ("forcasttomorrow").
class Forcasttomorrow : public WeatherItem
{
public:
    static Forcasttomorrow fromJson(const Json &json);
};

} // namespace weather_response

using weather_response::Forcasttomorrow;
