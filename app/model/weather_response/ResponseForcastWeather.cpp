/*
 * Decodes the whole forecast answer: four lists of weather items, each item read through
 * WeatherItem's readFrom, plus the envelope. toJson writes back only the lists and the envelope
 * that were set.
 */
#include "model/weather_response/ResponseForcastWeather.h"

namespace weather_response {

ResponseForcastWeather ResponseForcastWeather::fromJson(const Json &json)
{
    JsonModel::requireObject(json, "ResponseForcastWeather");
    ResponseForcastWeather response;
    // The lists are read in this order, so a bad temperature in dataToday fails before the later
    // lists are looked at. The error carries the key of the temperature that failed.
    response.dataToday = JsonModel::readList<DataToday>(json, "dataToday");
    response.forcastToday = JsonModel::readList<ForcastToday>(json, "forcastToday");
    response.forcasttomorrow = JsonModel::readList<Forcasttomorrow>(json, "forcasttomorrow");
    response.forcastfiveday = JsonModel::readList<Forcastfiveday>(json, "forcastfiveday");
    response.meta = JsonModel::readObject<Meta>(json, "meta");
    return response;
}

Json ResponseForcastWeather::toJson() const
{
    Json json = Json::object();
    if (dataToday)
        json["dataToday"] = JsonModel::writeList(*dataToday);
    if (forcastToday)
        json["forcastToday"] = JsonModel::writeList(*forcastToday);
    if (forcasttomorrow)
        json["forcasttomorrow"] = JsonModel::writeList(*forcasttomorrow);
    if (forcastfiveday)
        json["forcastfiveday"] = JsonModel::writeList(*forcastfiveday);
    if (meta)
        json["meta"] = meta->toJson();
    return json;
}

} // namespace weather_response
