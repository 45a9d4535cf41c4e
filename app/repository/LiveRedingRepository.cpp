/*
 * Sends readings, sedentary intervals and feelings to the API, fetches the latest reading, and
 * queries the Places service for details and address suggestions. Each operation first copies the
 * shared client into a local, which the coroutine frame holds across its suspensions. It then
 * builds a path or a full URL, awaits one request and decodes the JSON. Place requests use a full
 * URL that starts with Settings::placesBaseUrl and go through getPlace, while the others pass an
 * API path.
 */
#include "repository/LiveRedingRepository.h"

#include "global/Settings.h"
#include "repository/StoredUserRequest.h"

#include <QUrl>

LiveRedingRepository::LiveRedingRepository(std::unique_ptr<ApiBaseHelper> apiBaseHelper)
    : m_apiBaseHelper(std::move(apiBaseHelper))
{
}

QCoro::Task<ResponseLiveReading> LiveRedingRepository::insertRedingLiveList(RequestAddReading request)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const Json answer = co_await client->postWithToken(QStringLiteral("reading/addreading"), request.toJson());
    co_return ResponseLiveReading::fromJson(answer);
}

QCoro::Task<ResponseSedentary> LiveRedingRepository::insertSedentaryTime(RequestSedentary request)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const Json answer = co_await client->postWithToken(QStringLiteral("reading/addsedentary"), request.toJson());
    co_return ResponseSedentary::fromJson(answer);
}

QCoro::Task<ResponseGetTopReading> LiveRedingRepository::getTopReading()
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    // The client copy above is taken before this first suspension, so nothing touches the
    // repository after it; the user id is then percent-encoded, so "a b" becomes "a%20b".
    const QString userId = co_await StoredUserRequest::userId();
    const QString path = QStringLiteral("reading/GetTop1DataByUserIdWithsedentary?user_id=")
        + QString::fromLatin1(QUrl::toPercentEncoding(userId));
    const Json answer = co_await client->get(path);
    co_return ResponseGetTopReading::fromJson(answer);
}

QCoro::Task<ResponseFeeling> LiveRedingRepository::insertFeelingType(RequestFeeling request)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const Json answer = co_await client->postWithToken(QStringLiteral("reading/add_how_to_feeling"), request.toJson());
    co_return ResponseFeeling::fromJson(answer);
}

QCoro::Task<ResponsePlaceDetails> LiveRedingRepository::getplaceDetails(QString placeId)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    const QString url = Settings::placesBaseUrl() + QStringLiteral("maps/api/place/details/json?placeid=")
        + QString::fromLatin1(QUrl::toPercentEncoding(placeId)) + QStringLiteral("&key=")
        + QString::fromLatin1(QUrl::toPercentEncoding(Settings::placesApiKey()));
    const Json answer = co_await client->getPlace(url);
    co_return ResponsePlaceDetails::fromJson(answer);
}

QCoro::Task<Json> LiveRedingRepository::getPlacePredictions(QString text, QString apiKey)
{
    const std::shared_ptr<ApiBaseHelper> client = m_apiBaseHelper;
    // The key here comes from the caller rather than from Settings, and the fixed component is
    // encoded as well, so "country:gb" is sent as "country%3Agb".
    const auto percent = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    const QString url = Settings::placesBaseUrl() + QStringLiteral("maps/api/place/autocomplete/json?input=")
        + percent(text) + QStringLiteral("&key=") + percent(apiKey)
        + QStringLiteral("&types=address&language=en&components=") + percent(QStringLiteral("country:gb"));
    // The answer is returned undecoded, so callers pick out its fields themselves.
    co_return co_await client->getPlace(url);
}
