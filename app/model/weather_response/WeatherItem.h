#pragma once

#include "model/JsonModel.h"

namespace weather_response {

// The fields every weather item of the forecast answer shares. The three
// temperatures arrive as kelvin texts and are kept as their display texts in
// whole degrees Celsius ("27°C").
class WeatherItem
{
public:
    std::optional<QString> date;
    std::optional<QString> weatherType;
    std::optional<QString> icon;
    QString temp;
    QString temp_min;
    QString temp_max;
    std::optional<QString> air;
    std::optional<QString> airKey;

    // The kelvin text as whole degrees Celsius with "°C": the nearest whole
    // number, halves away from zero, a negative value that rounds to zero
    // written "-0". Raises JsonTypeError for a text that is not a finite number.
    static QString kelvinToCelsiusText(const QString &kelvin, const char *key = "temp");

    // The keys in order, the temperatures as their Celsius texts.
    Json toJson() const;

protected:
    // Reads the fields; a temperature that is missing, not a text or not a
    // number fails the whole answer.
    void readFrom(const Json &json, const char *what);
};

} // namespace weather_response
