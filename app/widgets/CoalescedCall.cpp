/*
 * A pending flag turns many schedule() calls into a single run.
 */
#include "widgets/CoalescedCall.h"

#include <QTimer>

CoalescedCall::CoalescedCall(QObject *context, std::function<void()> call)
    : m_context(context)
    , m_call(std::move(call))
{
}

void CoalescedCall::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, m_context, [this] {
        // Cleared first, so the call may schedule its next run.
        m_pending = false;
        m_call();
    });
}
