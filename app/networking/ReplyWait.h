#pragma once

// Awaits a network reply: its end, or, for a reply read as it arrives, its
// status line and headers (or its end without them).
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
// afterwards.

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
    static ReplyWait end(QNetworkReply *reply) { return ReplyWait(reply, false); }
    // Until its status line and headers have arrived, or it has finished
    // without them (or is gone).
    static ReplyWait headers(QNetworkReply *reply) { return ReplyWait(reply, true); }

    bool await_ready() const
    {
        return !m_reply || m_reply->isFinished()
            || (m_headers && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Shared by the reply's connections and the queued resumption, which
        // may outlive the coroutine: whichever comes first resumes it, the
        // others find it resumed.
        auto wake = std::make_shared<Wake>(awaiting);
        const auto signalled = [wake] { Wake::signal(wake); };
        QNetworkReply *reply = m_reply.data();
        QObject::connect(reply, &QNetworkReply::finished, signalled);
        QObject::connect(reply, &QObject::destroyed, signalled);
        if (m_headers)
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

    ReplyWait(QNetworkReply *reply, bool headers)
        : m_reply(reply)
        , m_headers(headers)
    {
    }

    QPointer<QNetworkReply> m_reply;
    bool m_headers;
};
