#pragma once

// A call that runs once on the next turn of the event loop however often it
// is asked for before then: a widget's redraw after a burst of changes. The
// call is dropped when the context object is destroyed first.

#include <QObject>

#include <functional>

class CoalescedCall
{
public:
    CoalescedCall(QObject *context, std::function<void()> call);
    CoalescedCall(const CoalescedCall &) = delete;
    CoalescedCall &operator=(const CoalescedCall &) = delete;

    void schedule();
    bool isPending() const { return m_pending; }

private:
    QObject *m_context;
    std::function<void()> m_call;
    bool m_pending = false;
};
