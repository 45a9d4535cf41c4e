/*
 * Reads the fields shared by all weather items and turns the three kelvin temperatures into
 * Celsius display texts. readFrom is the decoding that the four item kinds call. toJson writes the
 * stored texts, so a round trip does not give kelvin back.
 */
#include "model/weather_response/WeatherItem.h"

#include <cmath>

namespace weather_response {

namespace {
// Unlike the other fields, a temperature is required: a missing or null key raises the same error
// as a wrong kind, reported with a null value.
QString readTemperature(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        throw JsonTypeError(key, "String", Json());
    if (!it->is_string())
        throw JsonTypeError(key, "String", *it);
    return WeatherItem::kelvinToCelsiusText(QString::fromStdString(it->get<std::string>()), key);
}
} // namespace

QString WeatherItem::kelvinToCelsiusText(const QString &kelvin, const char *key)
{
    bool ok = false;
    // Surrounding spaces are trimmed before parsing, so " 300.65 " is accepted.
    const double value = kelvin.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw JsonTypeError(key, "a number in text", Json(kelvin.toStdString()));
    // For example, "300.65" gives 27.5, which rounds to 28. "273.0" gives -0.15, which rounds to
    // negative zero.
    const double celsius = std::round(value - 273.15); // halves away from zero
    QString text = QString::number(celsius, 'f', 0);
    // This does not depend on whether number() prints the sign of negative zero: signbit adds the
    // minus when it is missing, so -0.15 becomes "-0°C".
    if (std::signbit(celsius) && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('-'));
    return text + QStringLiteral("°C");
}

void WeatherItem::readFrom(const Json &json, const char *what)
{
    JsonModel::requireObject(json, what);
    date = JsonModel::readString(json, "date");
    weatherType = JsonModel::readString(json, "weatherType");
    icon = JsonModel::readString(json, "icon");
    temp = readTemperature(json, "temp");
    temp_min = readTemperature(json, "temp_min");
    temp_max = readTemperature(json, "temp_max");
    air = JsonModel::readString(json, "air");
    airKey = JsonModel::readString(json, "airKey");
}

Json WeatherItem::toJson() const
{
    Json json = Json::object();
    json["date"] = JsonModel::write(date);
    json["weatherType"] = JsonModel::write(weatherType);
    json["icon"] = JsonModel::write(icon);
    json["temp"] = temp.toStdString();
    json["temp_min"] = temp_min.toStdString();
    json["temp_max"] = temp_max.toStdString();
    json["air"] = JsonModel::write(air);
    json["airKey"] = JsonModel::write(airKey);
    return json;
}

} // namespace weather_response
