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
// before an answer, the call fails rather than sending the request again.
// Once its request has gone out whole the server may have it, so that
// failure, and a time-out after it, is an AnswerLostError (a
// RequestTimeoutError; mayHaveArrived()): the page loads again what it
// changes, or the user looks, before sending again (RequestFailure); one
// that never left is a lost connection. Answers are asked for uncompressed and read as they
// arrive through a bounded buffer (AnswerBuffer), so Qt's network thread
// holds at most AnswerBuffer::readBufferBytes of an answer nobody has read
// once the bound has reached it (queued behind the request's start); one
// larger than Settings::maxAnswerBytes() is not read: the transfer is aborted
// as soon as its size is announced or reached, and AnswerTooLargeError
// raised. Every reader of answers (the REST and assistant clients, pictures,
// GIPHY, the place search) goes through here.
//
// A reply ends for its waiter however it ends: finished, cancelled by the
// program (cancel(), closeConnections()) or deleted mid-answer with its
// manager; the last two fail like a lost connection.

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QPointer>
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

    // Holds a reply and deletes it with deleteLater() when dropped (a reply
    // must not be deleted inside one of its own signals, which may be on the
    // stack when its waiter's chain drops it), unless it is gone already: a
    // manager deletes its replies with it.
    class OwnedReply
    {
    public:
        explicit OwnedReply(QNetworkReply *reply = nullptr);
        ~OwnedReply();
        OwnedReply(const OwnedReply &) = delete;
        OwnedReply &operator=(const OwnedReply &) = delete;
        QNetworkReply *get() const;
        void reset(QNetworkReply *reply = nullptr);

    private:
        QPointer<QNetworkReply> m_reply;
    };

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
    // thread queued behind the start and holds from then on: what the
    // thread read before it came (an answer that arrived at once) is not
    // bounded by it, but still counts against the size limit.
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
    // Whether a finished reply was ended by the transfer time-out. Qt ends a
    // transfer that stalls past its time-out as cancelled, as it ends any
    // aborted reply: a cancelled reply counts as timed out unless the
    // program ended it itself through the size limit or cancel() (a plain
    // abort() cannot be told from a time-out).
    static bool timedOut(const QNetworkReply &reply);
    // Whether a reply that failed on its connection may have carried its
    // request all the same: a POST whose body had been handed out whole
    // before the connection failed (closed before or during the answer).
    // The server may then have done what it asks, so the failure counts as
    // a time-out, not as a request that never left. One the program ended
    // itself (cancel(), closeConnections()) does not count.
    static bool mayHaveArrived(const QNetworkReply &reply);
    // Ends a reply on the program's own account, for nobody wants its answer
    // any more: finished() follows at once, its waiter fails like a lost
    // connection, and timedOut() stays false.
    static void cancel(QNetworkReply &reply);
    // Cancels every reply of `manager` that is still on its way (their
    // waiters fail at once, as cancel() says), then closes its kept-alive
    // connections. Qt's clearConnectionCache() alone leaves such replies
    // waiting for an answer that never comes.
    static void closeConnections(QNetworkAccessManager &manager);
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
