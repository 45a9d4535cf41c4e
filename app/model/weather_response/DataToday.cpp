/*
 * Decodes the current weather item through WeatherItem's shared readFrom, labelled "DataToday".
 */
#include "model/weather_response/DataToday.h"

namespace weather_response {

DataToday DataToday::fromJson(const Json &json)
{
    DataToday item;
    item.readFrom(json, "DataToday");
    return item;
}

} // namespace weather_response
