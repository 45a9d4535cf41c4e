#pragma once

// A small client of the GIPHY web service: trending lists and search for
// GIFs and stickers, and the emoji collection, paged. Made with the API key
// (ULVO_GIPHY_API_KEY) and the service's root (ULVO_GIPHY_BASE_URL); the
// key travels in the query, as the service wants it, and is never logged.
//
// Failures raise GiphyError with a plain text: no connection, an error status
// of the service, or an answer that cannot be read.

#include "model/giphy/GiphyPage.h"
#include "model/giphy/GiphyRequest.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace giphy {
class GiphyCollection;
}

class GiphyError : public std::runtime_error
{
public:
    explicit GiphyError(const QString &text);
    QString text() const { return QString::fromUtf8(what()); }
};

class GiphyClient : public std::enable_shared_from_this<GiphyClient>
{
public:
    // The first page asks for this many items.
    static constexpr int firstPageLimit = 30;

    GiphyClient(QString apiKey, QString baseUrl);
    // With the build's (or the environment's) key and root.
    static std::shared_ptr<GiphyClient> fromSettings();

    // The address of one page of a request.
    QUrl pageUrl(const giphy::GiphyRequest &request, int offset, int limit) const;
    // One page of a request.
    QCoro::Task<giphy::GiphyPage> fetchPage(giphy::GiphyRequest request, int offset, int limit);
    // The result of a request, with its first page loaded.
    QCoro::Task<std::shared_ptr<giphy::GiphyCollection>> load(giphy::GiphyRequest request);

    // Pages asked for after closing are not fetched.
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }
    int requestCount() const { return m_requestCount; }

private:
    QString m_apiKey;
    QString m_baseUrl;
    bool m_closed = false;
    int m_requestCount = 0;
};
