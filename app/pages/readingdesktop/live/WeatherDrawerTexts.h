#pragma once

// The texts of the weather drawer. Server times are UTC and are always shown
// in the computer's local time zone.

#include "model/weather_response/WeatherItem.h"

#include <QDateTime>
#include <QString>

#include <optional>

class WeatherDrawerTexts
{
public:
    WeatherDrawerTexts() = delete;

    // Today's local date, e.g. "Monday, 3 Jul 2023", from the present moment.
    static QString todayDateLine(const QDateTime &now);
    // A server time ("yyyy-MM-dd HH:mm:ss", UTC; a "T" in place of the blank
    // is read too) written in local time with a date pattern in ICU letters;
    // empty when the time is absent or cannot be read.
    static QString localTime(const std::optional<QString> &serverTime, const QString &pattern);
    // "3 JUL": the day of a five-day item.
    static QString fiveDayLabel(const std::optional<QString> &serverTime);
    // "Day <temp_max> | Night <temp_min>" of an item (the list's last).
    static QString dayNight(const weather_response::WeatherItem &last);
    // "<air> air quality".
    static QString airQualityLine(const QString &air);
    // "AQI <airKey>".
    static QString aqiText(const QString &airKey);
    // "Connected  |  <level> %".
    static QString connectionLine(int batteryLevel);
    // "The forecast could not be loaded. <failure>": a card's place when the
    // forecast load failed.
    static QString forecastFailed(const QString &failure);
};
