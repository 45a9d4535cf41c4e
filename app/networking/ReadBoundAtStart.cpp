#include "networking/ReadBoundAtStart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>

#include <cstring>

namespace {

// Qt's own names for the network thread's side of a reply, the reply it
// makes there when the request starts, and the call that bounds them.
constexpr const char *networkSideClass = "QHttpThreadDelegate";
constexpr const char *startedReplyClass = "QHttpNetworkReply";
constexpr const char *boundCall = "readBufferSizeChanged";

bool isA(const QObject *object, const char *className)
{
    return std::strcmp(object->metaObject()->className(), className) == 0;
}

// A child of the network side of one reply, filtering its events on the
// network thread: it runs each queued call itself and, once one of them has
// started the request, bounds it there and then, ahead of the event loop
// turn in which the connection can read.
class BoundAfterStart : public QObject
{
public:
    BoundAfterStart(QObject *networkSide, qint64 bytes)
        : QObject(networkSide)
        , m_bytes(bytes)
    {
        networkSide->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        const qint64 bytes = m_bytes;
        const QPointer<BoundAfterStart> self(this);
        const QPointer<QObject> side(watched);
        watched->event(event);
        if (!side || !self || !started(*side))
            return true;
        side->removeEventFilter(this);
        QMetaObject::invokeMethod(side, boundCall, Qt::DirectConnection, Q_ARG(qint64, bytes));
        deleteLater();
        return true;
    }

private:
    static bool started(const QObject &side)
    {
        for (const QObject *child : side.children()) {
            if (isA(child, startedReplyClass))
                return true;
        }
        return false;
    }

    qint64 m_bytes;
};

// Watches the application's events while a request starts, for Qt moving
// the network side of the reply to its thread (the network side still lives
// on this thread when told of the move, so the application sees it).
class StartWatch : public QObject
{
public:
    explicit StartWatch(qint64 bytes)
        : m_bytes(bytes)
    {
        // The application sees only the events of its own thread's objects.
        QCoreApplication *application = QCoreApplication::instance();
        if (application && application->thread() == thread()) {
            application->installEventFilter(this);
            m_application = application;
        }
    }

    ~StartWatch() override
    {
        if (m_application)
            m_application->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter object is made a child, so it moves to the network
        // thread with the side it filters.
        if (event->type() == QEvent::ThreadChange && isA(watched, networkSideClass))
            new BoundAfterStart(watched, m_bytes);
        return false;
    }

private:
    qint64 m_bytes;
    QPointer<QCoreApplication> m_application;
};

// Filters a reply's events until its first queued call (Qt's start of the
// request) and runs that call with a StartWatch in place.
class QueuedStart : public QObject
{
public:
    QueuedStart(QNetworkReply *reply, qint64 bytes)
        : QObject(reply)
        , m_bytes(bytes)
    {
        reply->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        watched->removeEventFilter(this);
        const StartWatch watch(m_bytes);
        deleteLater();
        watched->event(event);
        return true;
    }

private:
    qint64 m_bytes;
};

} // namespace

QNetworkReply *ReadBoundAtStart::startNow(qint64 bytes, const std::function<QNetworkReply *()> &start)
{
    const StartWatch watch(bytes);
    return start();
}

void ReadBoundAtStart::atQueuedStart(QNetworkReply *reply, qint64 bytes)
{
    new QueuedStart(reply, bytes);
}
