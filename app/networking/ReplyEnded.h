#pragma once

// Awaits the end of a network reply: its finished(), or its deletion when it
// goes without one (its manager deleted with it). Qt's own end of a reply
// is finished() alone, which a reply deleted mid-answer never emits: a
// coroutine awaiting only that would never resume and would keep its whole
// chain of callers (and what they hold) for good. The awaiting code checks
// a QPointer to the reply afterwards and fails when it is gone.
//
//     const QPointer<QNetworkReply> guard(reply);
//     co_await ReplyEnded(reply);
//     if (!guard)
//         throw ...;

#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>

class ReplyEnded
{
public:
    explicit ReplyEnded(QNetworkReply *reply)
        : m_reply(reply)
    {
    }

    bool await_ready() const { return !m_reply || m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        struct Waiting
        {
            bool resumed = false;
            QMetaObject::Connection finished;
            QMetaObject::Connection destroyed;
        };
        auto waiting = std::make_shared<Waiting>();
        const auto resume = [waiting, awaiting] {
            if (waiting->resumed)
                return;
            waiting->resumed = true;
            QObject::disconnect(waiting->finished);
            QObject::disconnect(waiting->destroyed);
            awaiting.resume();
        };
        QNetworkReply *reply = m_reply.data();
        waiting->finished = QObject::connect(reply, &QNetworkReply::finished, reply, resume);
        waiting->destroyed = QObject::connect(reply, &QObject::destroyed, resume);
    }

    void await_resume() const {}

private:
    QPointer<QNetworkReply> m_reply;
};
