#pragma once

// The gateway to the back end's weather forecast (WeatherForecast/weather on
// the server, outside api/). It catches nothing: FetchDataException, a missing
// token and decoding errors (a temperature that is not a kelvin number among
// them) reach the caller, who judges the envelope's code (1 is success).
//
// An operation keeps the client alive while it runs, so the repository may be
// destroyed while a request is in flight.

#include "model/weather_response/ResponseForcastWeather.h"
#include "networking/ApiBaseHelper.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class Weatherepository
{
public:
    explicit Weatherepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper = std::make_unique<ApiBaseHelper>());

    ApiBaseHelper &apiBaseHelper() { return *m_apiBaseHelper; }

    // The whole address of the forecast for a latitude and longitude text:
    // <server>/WeatherForecast/weather?lat=<lat>&lon=<lon>.
    static QString weatherUrl(const QString &lat, const QString &lon);

    // GET the forecast through ApiBaseHelper::getWeather.
    QCoro::Task<ResponseForcastWeather> getWeatherData(QString lat, QString lon);

private:
    std::shared_ptr<ApiBaseHelper> m_apiBaseHelper;
};
