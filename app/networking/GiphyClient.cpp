/*
 * Turns a GIPHY request into a page address, fetches that page through HttpExchange and parses it
 * into a GiphyPage, wrapping the first page in a collection. A failed connection, a status other
 * than 200 and an unreadable page each surface as GiphyError. load() calls shared_from_this(), so
 * the client must be owned by a std::shared_ptr before it is called.
 */
#include "networking/GiphyClient.h"

#include "global/Settings.h"
#include "model/giphy/GiphyCollection.h"
#include "networking/AppException.h"
#include "networking/HttpExchange.h"

#include <QUrlQuery>

GiphyError::GiphyError(const QString &text)
    : std::runtime_error(text.toStdString())
{
}

GiphyClient::GiphyClient(QString apiKey, QString baseUrl)
    : m_apiKey(std::move(apiKey))
    , m_baseUrl(std::move(baseUrl))
{
    // A root of "host/api" becomes "host/api/", so that appending "v1/gifs/search" gives
    // "host/api/v1/gifs/search" rather than "host/apiv1/gifs/search".
    if (!m_baseUrl.endsWith(QLatin1Char('/')))
        m_baseUrl += QLatin1Char('/');
}

std::shared_ptr<GiphyClient> GiphyClient::fromSettings()
{
    return std::make_shared<GiphyClient>(Settings::giphyApiKey(), Settings::giphyBaseUrl());
}

QUrl GiphyClient::pageUrl(const giphy::GiphyRequest &request, int offset, int limit) const
{
    QString path;
    // Emoji has a single path whatever isSearch() says, though the "q" item below is still added
    // whenever isSearch() is true.
    switch (request.type()) {
    case giphy::GiphyType::gifs:
        path = request.isSearch() ? QStringLiteral("v1/gifs/search") : QStringLiteral("v1/gifs/trending");
        break;
    case giphy::GiphyType::stickers:
        path = request.isSearch() ? QStringLiteral("v1/stickers/search") : QStringLiteral("v1/stickers/trending");
        break;
    case giphy::GiphyType::emoji:
        path = QStringLiteral("v2/emoji");
        break;
    }
    QUrlQuery query;
    // The key and the search text are percent-encoded first, so a '&' or '=' in them appears as
    // %26 or %3D and cannot split the query; rating and lang go in as given.
    query.addQueryItem(QStringLiteral("api_key"), QString::fromLatin1(QUrl::toPercentEncoding(m_apiKey)));
    if (request.isSearch())
        query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(*request.searchQuery())));
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    query.addQueryItem(QStringLiteral("offset"), QString::number(offset));
    query.addQueryItem(QStringLiteral("rating"), request.rating());
    query.addQueryItem(QStringLiteral("lang"), request.lang());
    QUrl url(m_baseUrl + path);
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QCoro::Task<giphy::GiphyPage> GiphyClient::fetchPage(giphy::GiphyRequest request, int offset, int limit)
{
    const QUrl url = pageUrl(request, offset, limit);
    // Counted before the request is sent, so the count includes requests that then fail.
    ++m_requestCount;
    HttpExchange::Headers headers;
    headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    HttpExchange::Answer answer;
    try {
        answer = co_await HttpExchange::send(url, headers, std::nullopt);
    } catch (const AppException &error) {
        throw GiphyError(error.toString());
    }
    Json json;
    try {
        json = Json::parse(answer.body.constData(), answer.body.constData() + answer.body.size());
    } catch (const Json::exception &) {
        // A body that is not JSON becomes a null value, so a failing status can still be reported,
        // and a 200 answer with such a body reaches fromJson() as null.
        json = Json();
    }
    // Only 200 counts as success. For example, status 429 with {"meta":{"msg":"Too many"}} gives
    // "GIPHY answered with status 429: Too many", and without a string msg just "GIPHY answered
    // with status 429".
    if (answer.status != 200) {
        QString message;
        if (json.is_object() && json.contains("meta") && json["meta"].is_object() && json["meta"].contains("msg")
            && json["meta"]["msg"].is_string())
            message = QString::fromStdString(json["meta"]["msg"].get<std::string>());
        throw GiphyError(message.isEmpty()
                             ? QStringLiteral("GIPHY answered with status %1").arg(answer.status)
                             : QStringLiteral("GIPHY answered with status %1: %2").arg(answer.status).arg(message));
    }
    try {
        co_return giphy::GiphyPage::fromJson(json);
    } catch (const std::exception &) {
        throw GiphyError(QStringLiteral("The answer of GIPHY could not be read"));
    }
}

QCoro::Task<std::shared_ptr<giphy::GiphyCollection>> GiphyClient::load(giphy::GiphyRequest request)
{
    // Taken before the first co_await, this reference keeps the client alive while the page loads
    // and is handed to the collection; without shared_ptr ownership shared_from_this() throws
    // std::bad_weak_ptr.
    std::shared_ptr<GiphyClient> self = shared_from_this();
    giphy::GiphyPage first = co_await fetchPage(request, 0, firstPageLimit);
    co_return std::make_shared<giphy::GiphyCollection>(self, request, std::move(first));
}
