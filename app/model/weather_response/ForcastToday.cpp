/*
 * Decodes one forecast item of today through WeatherItem's shared readFrom, labelled
 * "ForcastToday".
 */
#include "model/weather_response/ForcastToday.h"

namespace weather_response {

ForcastToday ForcastToday::fromJson(const Json &json)
{
    ForcastToday item;
    item.readFrom(json, "ForcastToday");
    return item;
}

} // namespace weather_response
