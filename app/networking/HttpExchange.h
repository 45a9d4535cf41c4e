#pragma once

// One HTTP request and its whole answer, as the application's clients send
// them: a network manager of the request's own (released when the answer has
// been read), redirects not followed, and a transfer that stalls for longer
// than Settings::httpTimeoutMs() aborted. A connection that fails, breaks or
// times out raises FetchDataException("No Internet connection"); any status
// is an answer, for the caller to judge.
//
// A POST goes out at most once (OneShotBody): when the connection closes
// before an answer, the call fails like a lost connection rather than sending
// the request again. Answers are asked for uncompressed; one larger than
// Settings::maxAnswerBytes() is not read: the transfer is aborted and
// AnswerTooLargeError raised.

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>

#include <optional>

class OneShotBody;
class QNetworkAccessManager;
class QNetworkReply;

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

    // Starts a POST of `body` (opened, handed over to the reply) that goes out
    // at most once, with the answer's size limited (limitAnswerSize).
    static QNetworkReply *postOnce(QNetworkAccessManager &manager, QNetworkRequest request, OneShotBody *body);

    // Aborts the reply as soon as its answer is announced or received larger
    // than Settings::maxAnswerBytes(); answerTooLarge() then tells.
    static void limitAnswerSize(QNetworkReply *reply);
    static bool answerTooLarge(const QNetworkReply &reply);
    // Raises AnswerTooLargeError for a reply that answerTooLarge().
    static void throwIfTooLarge(const QNetworkReply &reply);

    // The charset parameter of a Content-Type value, lower case and unquoted;
    // empty when there is none.
    static QByteArray charsetOf(const QByteArray &contentType);
};
