#pragma once

// One column of an hourly list: the temperature, the icon (35 x 35), the AQI
// box when the item has an index, and the hour. A column without an item
// keeps its place empty.

#include "model/weather_response/WeatherItem.h"

#include <QWidget>

#include <optional>

class WeatherDrawerForecastColumn : public QWidget
{
    Q_OBJECT
public:
    static constexpr int columnWidth = 66;

    WeatherDrawerForecastColumn(const std::optional<weather_response::WeatherItem> &item, const QString &hourText,
                                QWidget *parent = nullptr);
};
