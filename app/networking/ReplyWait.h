#pragma once

// Awaits a network reply: its end, or, for a reply read as it arrives, its
// status line and headers (or its end without them). Also awaits a socket's
// connection: connected, failed or out of time (a probe of reachability).
//
//     const QPointer<QNetworkReply> guard(reply);
//     co_await ReplyWait::end(reply);
//     if (!guard)
//         throw ...; // deleted mid-answer
//
// However the reply goes, the waiter resumes: finished() (an abort() emits it
// too), or its deletion without one (its manager deleted with it), which Qt's
// own finished() never tells: a coroutine awaiting only that would keep its
// whole chain of callers (and what they hold) for good. The waiter resumes
// once, from the event loop: never inside the signal's emission nor inside
// the reply's destructor, where the reply is half gone and the code that
// deletes it still runs. Only while the application closes down, when no
// event loop runs any more, does it resume at once (the application's
// destructor deletes the shared manager with its replies): also when a
// resumption was queued before and the loop ended without running it (a
// reply cancelled just before the end), which would otherwise be dropped with
// the application's pending events and leave the waiter (and its callers)
// suspended for good. The awaiting code checks a QPointer to the reply
// afterwards. A socket's wait is the same: it resumes once, from the event
// loop, also when the socket is deleted (with its owner) while connecting.

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <memory>

class ReplyWait
{
public:
    // Until the reply has finished (or is gone).
    static ReplyWait end(QNetworkReply *reply) { return ReplyWait(reply, Until::End); }
    // Until its status line and headers have arrived, or it has finished
    // without them (or is gone).
    static ReplyWait headers(QNetworkReply *reply) { return ReplyWait(reply, Until::Headers); }
    // Until the socket, connecting, has connected or failed, `timeoutMs` has
    // passed (it is then still connecting), or it is gone.
    static ReplyWait connection(QAbstractSocket *socket, int timeoutMs)
    {
        return ReplyWait(socket, Until::Connection, timeoutMs);
    }

    bool await_ready() const
    {
        if (!m_object)
            return true;
        if (m_until == Until::Connection) {
            const auto *socket = static_cast<QAbstractSocket *>(m_object.data());
            return socket->state() == QAbstractSocket::ConnectedState
                || socket->state() == QAbstractSocket::UnconnectedState;
        }
        const auto *reply = static_cast<QNetworkReply *>(m_object.data());
        return reply->isFinished()
            || (m_until == Until::Headers && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Shared by the object's connections and the queued resumption, which
        // may outlive the coroutine: whichever comes first resumes it, the
        // others find it resumed.
        auto wake = std::make_shared<Wake>(awaiting);
        const auto signalled = [wake] { Wake::signal(wake); };
        QObject::connect(m_object.data(), &QObject::destroyed, signalled);
        if (m_until == Until::Connection) {
            auto *socket = static_cast<QAbstractSocket *>(m_object.data());
            QObject::connect(socket, &QAbstractSocket::connected, signalled);
            QObject::connect(socket, &QAbstractSocket::errorOccurred, signalled);
            // The socket's own: it goes with the socket.
            auto *limit = new QTimer(socket);
            limit->setSingleShot(true);
            QObject::connect(limit, &QTimer::timeout, signalled);
            limit->start(m_timeoutMs);
            return;
        }
        auto *reply = static_cast<QNetworkReply *>(m_object.data());
        QObject::connect(reply, &QNetworkReply::finished, signalled);
        if (m_until == Until::Headers)
            QObject::connect(reply, &QNetworkReply::metaDataChanged, signalled);
    }

    void await_resume() const {}

private:
    struct Wake
    {
        explicit Wake(std::coroutine_handle<> awaiting)
            : awaiting(awaiting)
        {
        }

        // The first signal queues the resumption; later ones find it queued.
        // While the application closes down it resumes at once, queued or not.
        static void signal(const std::shared_ptr<Wake> &wake)
        {
            if (QCoreApplication::closingDown()) {
                wake->resume();
                return;
            }
            if (wake->queued)
                return;
            wake->queued = true;
            QTimer::singleShot(0, [wake] { wake->resume(); });
        }

        void resume()
        {
            if (resumed)
                return;
            resumed = true;
            awaiting.resume();
        }

        std::coroutine_handle<> awaiting;
        bool queued = false;
        bool resumed = false;
    };

    enum class Until { End, Headers, Connection };

    ReplyWait(QObject *object, Until until, int timeoutMs = 0)
        : m_object(object)
        , m_until(until)
        , m_timeoutMs(timeoutMs)
    {
    }

    QPointer<QObject> m_object;
    Until m_until;
    int m_timeoutMs;
};
