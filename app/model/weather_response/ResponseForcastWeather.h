#pragma once

#include "model/weather_response/DataToday.h"
#include "model/weather_response/Forcastfiveday.h"
#include "model/weather_response/Forcasttomorrow.h"
#include "model/weather_response/ForcastToday.h"
#include "model/weather_response/Meta.h"

#include <vector>

namespace weather_response {

// The forecast of the back end's WeatherForecast/weather; code 1 of the
// envelope is success.
class ResponseForcastWeather
{
public:
    std::optional<std::vector<DataToday>> dataToday;
    std::optional<std::vector<ForcastToday>> forcastToday;
    std::optional<std::vector<Forcasttomorrow>> forcasttomorrow;
    std::optional<std::vector<Forcastfiveday>> forcastfiveday;
    std::optional<Meta> meta;

    // An absent or null list stays empty (no list); a value of another JSON
    // kind, or a temperature that is not a kelvin number, fails the whole answer.
    static ResponseForcastWeather fromJson(const Json &json);
    // The present lists and the envelope, in key order.
    Json toJson() const;
};

} // namespace weather_response

using weather_response::ResponseForcastWeather;
