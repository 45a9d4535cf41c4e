#pragma once

// One HTTP request and its whole answer, as the application's clients send
// them: a network manager of the request's own (released when the answer has
// been read), redirects not followed, and a transfer that stalls for longer
// than Settings::httpTimeoutMs() aborted. A connection that fails, breaks or
// times out raises FetchDataException("No Internet connection"); any status
// is an answer, for the caller to judge.

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>

#include <optional>

class HttpExchange
{
public:
    HttpExchange() = delete;

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Answer
    {
        int status = 0;
        QByteArray contentType;
        QByteArray body;
    };

    // The request to `url` with the raw headers given, in the clients' setup.
    static QNetworkRequest request(const QUrl &url, const Headers &headers);

    // Sends a GET, or a POST of `body` when given, and reads the whole answer.
    static QCoro::Task<Answer> send(QUrl url, Headers headers, std::optional<QByteArray> body);

    // The charset parameter of a Content-Type value, lower case and unquoted;
    // empty when there is none.
    static QByteArray charsetOf(const QByteArray &contentType);
};
