/*
 * Decodes one five-day forecast item through WeatherItem's shared readFrom, labelled
 * "Forcastfiveday".
 */
#include "model/weather_response/Forcastfiveday.h"

namespace weather_response {

Forcastfiveday Forcastfiveday::fromJson(const Json &json)
{
    Forcastfiveday item;
    item.readFrom(json, "Forcastfiveday");
    return item;
}

} // namespace weather_response
