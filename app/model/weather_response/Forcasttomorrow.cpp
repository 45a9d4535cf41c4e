/*
 * Decodes one forecast item of tomorrow through WeatherItem's shared readFrom, labelled
 * "Forcasttomorrow".
 */
#include "model/weather_response/Forcasttomorrow.h"

namespace weather_response {

Forcasttomorrow Forcasttomorrow::fromJson(const Json &json)
{
    Forcasttomorrow item;
    item.readFrom(json, "Forcasttomorrow");
    return item;
}

} // namespace weather_response
