/*
 * Formats the drawer's texts: server UTC times are turned into local time through the shared date
 * conversion helpers, and the fixed English phrases are built around the server's values.
 */
#include "pages/readingdesktop/live/WeatherDrawerTexts.h"

#include "global/DateConversions.h"

#include <QLocale>

#include <exception>

QString WeatherDrawerTexts::todayDateLine(const QDateTime &now)
{
    // The present moment is written as a UTC string in the server's format, so it goes through the
    // same conversion as the server's times.
    const QString utc = now.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return setDateTimeUtcToLocalNew(utc, QStringLiteral("EEEE, d MMM yyyy"));
}

QString WeatherDrawerTexts::localTime(const std::optional<QString> &serverTime, const QString &pattern)
{
    if (!serverTime)
        return {};
    try {
        // A "T" at index 10, as in the shape "yyyy-MM-ddTHH:mm:ss", picks the first helper; a
        // blank there, or a shorter string, goes to the other.
        if (serverTime->size() > 10 && serverTime->at(10) == u'T')
            return setDateTimeUtcToLocal(*serverTime, pattern);
        return setDateTimeUtcToLocalNew(*serverTime, pattern);
    } catch (const std::exception &) {
        return {};
    }
}

QString WeatherDrawerTexts::fiveDayLabel(const std::optional<QString> &serverTime)
{
    return localTime(serverTime, QStringLiteral("d MMM")).toUpper();
}

QString WeatherDrawerTexts::dayNight(const weather_response::WeatherItem &last)
{
    return QStringLiteral("Day ") + last.temp_max + QStringLiteral(" | Night ") + last.temp_min;
}

QString WeatherDrawerTexts::airQualityLine(const QString &air)
{
    return air + QStringLiteral(" air quality");
}

QString WeatherDrawerTexts::aqiText(const QString &airKey)
{
    return QStringLiteral("AQI ") + airKey;
}

QString WeatherDrawerTexts::connectionLine(int batteryLevel)
{
    return QStringLiteral("Connected  |  ") + QString::number(batteryLevel) + QStringLiteral(" %");
}

QString WeatherDrawerTexts::forecastFailed(const QString &failure)
{
    return QStringLiteral("The forecast could not be loaded. ") + failure;
}
