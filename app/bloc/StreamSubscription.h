#pragma once

// A listener's hold on a stream (ReplayStream, SingleListenerStream). Copies
// share one hold; cancel() on any of them stops deliveries to the listener,
// including values already on their way. Dropping the hold does not cancel:
// a listener also stops when the object it was given as context is destroyed.

#include <memory>

class StreamSubscription
{
public:
    StreamSubscription() = default;
    explicit StreamSubscription(std::shared_ptr<bool> active)
        : m_active(std::move(active))
    {
    }

    void cancel()
    {
        if (m_active)
            *m_active = false;
    }
    bool isActive() const { return m_active && *m_active; }

private:
    std::shared_ptr<bool> m_active;
};
