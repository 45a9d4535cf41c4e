#pragma once

// One HTTP request and its whole answer, as the application's clients send
// them: through the network manager of the thread (manager()), redirects not
// followed, and a transfer that stalls for longer than
// Settings::httpTimeoutMs() aborted. A connection that fails or breaks
// raises FetchDataException("No Internet connection"), a transfer that
// times out RequestTimeoutError (a FetchDataException of its own); any
// status is an answer, for the caller to judge.
//
// A POST goes out at most once (OneShotBody): when the connection closes
// before an answer, the call fails like a lost connection rather than sending
// the request again. Answers are asked for uncompressed and read as they
// arrive through a bounded buffer, so Qt's network thread never holds more
// than readBufferBytes of an answer nobody has read (the bound reaches that
// thread queued behind the request's start); one larger than
// Settings::maxAnswerBytes() is not read: the transfer is aborted as soon as
// its size is announced or reached, and AnswerTooLargeError raised. Every
// reader of answers (the REST and assistant clients, pictures, GIPHY, the
// place search) goes through here.

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>

#include <optional>

class OneShotBody;
class QNetworkAccessManager;
class QObject;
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

    // Deletes a manager or reply with deleteLater(): a reply must not be
    // deleted inside its own finished() signal, where a coroutine awaiting it
    // resumes.
    struct LaterDeleter
    {
        void operator()(QObject *object) const;
    };

    // What Qt's network thread may hold of an answer before it is read.
    static constexpr qint64 readBufferBytes = 256 * 1024;
    // How long a kept-alive connection may stay idle before the client closes
    // it: less than servers wait (5 s at the least of the common defaults).
    // A request sent as the server closes an idle connection fails, and a
    // POST is not sent again (OneShotBody).
    static constexpr int idleConnectionSeconds = 2;

    // The network manager of the calling thread, made on first use. Every
    // request of the thread goes through it: connections to a host are kept
    // alive and reused (Qt opens a few per host at most), and its network
    // thread is made once. The application's thread's belongs to the
    // application object (a new application gets a new one); another
    // thread's goes when that thread finishes.
    static QNetworkAccessManager &manager();

    // The request to `url` with the raw headers given, in the clients' setup.
    static QNetworkRequest request(const QUrl &url, const Headers &headers);

    // Sends a GET, or a POST of `body` when given, and reads the whole answer.
    static QCoro::Task<Answer> send(QUrl url, Headers headers, std::optional<QByteArray> body);

    // Starts a GET, with its answer read as limitAnswerSize says. Qt starts
    // the request at once; the bound set right after reaches its network
    // thread queued behind the start, before anything is read.
    static QNetworkReply *get(QNetworkAccessManager &manager, const QNetworkRequest &request);
    // Starts a POST of `body` (opened, handed over to the reply) that goes out
    // at most once, with its answer read as limitAnswerSize says. Qt starts a
    // request with a body from the event loop, and a bound set before that
    // never reaches its network thread: it is set again by a call queued
    // behind the start.
    static QNetworkReply *postOnce(QNetworkAccessManager &manager, QNetworkRequest request, OneShotBody *body);

    // Waits for the end of a reply set up by limitAnswerSize and gives its
    // answer; raises AnswerTooLargeError, RequestTimeoutError or
    // FetchDataException("No Internet connection") as send() does.
    static QCoro::Task<Answer> receive(QNetworkReply *reply);
    // The body of a reply set up by limitAnswerSize: what has been read so
    // far (all of it once the reply has finished), taken out of its buffer.
    static QByteArray takeBody(QNetworkReply &reply);

    static bool answerTooLarge(const QNetworkReply &reply);
    // Whether a finished reply was ended by the transfer time-out.
    static bool timedOut(const QNetworkReply &reply);
    // Raises AnswerTooLargeError for a reply that answerTooLarge().
    static void throwIfTooLarge(const QNetworkReply &reply);

    // The charset parameter of a Content-Type value, lower case and unquoted;
    // empty when there is none.
    static QByteArray charsetOf(const QByteArray &contentType);

private:
    // Reads the reply's answer as it arrives into a buffer of the reply's
    // own, through a bounded read buffer, and aborts the reply as soon as the
    // answer is announced or received larger than Settings::maxAnswerBytes()
    // (answerTooLarge() then tells). Called once, right after the request was
    // made (before the event loop runs); get() and postOnce() call it.
    static void limitAnswerSize(QNetworkReply *reply);
};
