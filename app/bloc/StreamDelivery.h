#pragma once

// How the stream templates hand a value to a listener: always later, from
// the event loop, in the order the values were published, and only while the
// listener's context object lives and its subscription is not cancelled. A
// listener therefore never runs inside the publisher's call (a page may listen
// in its constructor, a bloc may publish before anybody listens).

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace StreamDelivery {

template <typename T>
struct Listener
{
    QPointer<QObject> context;
    std::function<void(const T &)> onValue;
    std::function<void()> onDone;
    std::shared_ptr<bool> active;

    bool isLive() const { return *active && !context.isNull(); }

    void deliver(const T &value) const
    {
        if (!isLive())
            return;
        QMetaObject::invokeMethod(
            context.data(),
            [onValue = onValue, active = active, value]() {
                if (*active)
                    onValue(value);
            },
            Qt::QueuedConnection);
    }

    void done() const
    {
        if (!isLive() || !onDone)
            return;
        QMetaObject::invokeMethod(
            context.data(),
            [onDone = onDone, active = active]() {
                if (*active)
                    onDone();
            },
            Qt::QueuedConnection);
    }
};

} // namespace StreamDelivery
