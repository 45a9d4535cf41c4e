/*
 * Builds the forecast address from the server base and the percent-encoded coordinates, sends it
 * through the shared client's getWeather and decodes the answer into ResponseForcastWeather.
 */
#include "repository/Weatherepository.h"

#include "global/Settings.h"

#include <QUrl>

Weatherepository::Weatherepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QString Weatherepository::weatherUrl(const QString &lat, const QString &lon)
{
    // Each coordinate is percent-encoded on its own, so a blank or an ampersand in it cannot split
    // the query.
    return Settings::serverBaseUrl() + QStringLiteral("WeatherForecast/weather?lat=")
        + QString::fromLatin1(QUrl::toPercentEncoding(lat)) + QStringLiteral("&lon=")
        + QString::fromLatin1(QUrl::toPercentEncoding(lon));
}

QCoro::Task<ResponseForcastWeather> Weatherepository::getWeatherData(QString lat, QString lon)
{
    // This local copy keeps the client alive across the suspension even if the repository is
    // destroyed meanwhile.
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const Json answer = co_await client->getWeather(weatherUrl(lat, lon));
    co_return ResponseForcastWeather::fromJson(answer);
}
