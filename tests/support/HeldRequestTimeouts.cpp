#include "HeldRequestTimeouts.h"

#include "LoadFailures.h"

#include <QCoreApplication>
#include <QPointer>

HeldRequestTimeouts *HeldRequestTimeouts::instance()
{
    static QPointer<HeldRequestTimeouts> timeouts;
    if (!timeouts)
        timeouts = new HeldRequestTimeouts(QCoreApplication::instance());
    return timeouts;
}

void HeldRequestTimeouts::report(int port, QString path)
{
    {
        const std::lock_guard lock(m_mutex);
        m_reported.emplace_back(port, std::move(path));
    }
    // By name: the queued call is made inside Qt, not from a functor of ours
    // built on this thread.
    QMetaObject::invokeMethod(this, "timeOutReported", Qt::QueuedConnection);
}

void HeldRequestTimeouts::timeOutReported()
{
    std::vector<std::pair<int, QString>> reported;
    {
        const std::lock_guard lock(m_mutex);
        reported.swap(m_reported);
    }
    for (const auto &[port, path] : reported)
        timeOutHeldRequests(port, path);
}
