/*
 * Stands in for a global mouse source: start() counts every call, and it listens only when the
 * source was built available; otherwise it stores an error and returns false.
 */
#include "FakeMouseActivity.h"

FakeMouseActivity::FakeMouseActivity(bool available, QObject *parent)
    : MouseActivity(parent)
    , m_available(available)
{
}

bool FakeMouseActivity::start()
{
    ++m_startCount;
    if (!m_available) {
        m_error = QStringLiteral("no global mouse events here");
        return false;
    }
    m_listening = true;
    return true;
}

void FakeMouseActivity::stop()
{
    ++m_stopCount;
    m_listening = false;
}

void FakeMouseActivity::move()
{
    if (m_listening)
        emit activity();
}
