#pragma once

// A stream for exactly one listener over its whole life. Values published
// before the listener comes are kept and delivered to it, in order, when it
// listens; later values reach it as they are published. A second listen()
// throws std::logic_error. Values reach the listener from the event loop
// (StreamDelivery.h).
//
// Like ReplayStream it is a handle: copies share one stream, so an answer that
// arrives after its bloc was dropped still publishes safely.

#include "bloc/StreamDelivery.h"
#include "bloc/StreamSubscription.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

template <typename T>
class SingleListenerStream
{
public:
    SingleListenerStream()
        : m_state(std::make_shared<State>())
    {
    }

    StreamSubscription listen(const QObject *context, std::function<void(const T &)> onValue,
                              std::function<void()> onDone = {})
    {
        if (m_state->listened)
            throw std::logic_error("Stream has already been listened to.");
        m_state->listened = true;
        m_state->listener = StreamDelivery::Listener<T>{const_cast<QObject *>(context), std::move(onValue),
                                                        std::move(onDone), std::make_shared<bool>(true)};
        for (const T &value : m_state->buffer)
            m_state->listener->deliver(value);
        m_state->buffer.clear();
        if (m_state->closed)
            m_state->listener->done();
        return StreamSubscription(m_state->listener->active);
    }

    // Publishes a value, kept until the listener comes. After close() values
    // are dropped (returns false).
    bool add(T value)
    {
        if (m_state->closed)
            return false;
        if (m_state->listener)
            m_state->listener->deliver(value);
        else
            m_state->buffer.push_back(std::move(value));
        return true;
    }

    void close()
    {
        if (m_state->closed)
            return;
        m_state->closed = true;
        if (m_state->listener)
            m_state->listener->done();
    }

    bool isClosed() const { return m_state->closed; }
    bool hasListener() const { return m_state->listened; }
    // Values waiting for the listener.
    int bufferedCount() const { return int(m_state->buffer.size()); }

private:
    struct State
    {
        std::deque<T> buffer;
        std::optional<StreamDelivery::Listener<T>> listener;
        bool listened = false;
        bool closed = false;
    };

    std::shared_ptr<State> m_state;
};
