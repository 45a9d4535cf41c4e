#pragma once

#include "model/weather_response/WeatherItem.h"

namespace weather_response {

// The current weather ("dataToday").
class DataToday : public WeatherItem
{
public:
    static DataToday fromJson(const Json &json);
};

} // namespace weather_response

using weather_response::DataToday;
