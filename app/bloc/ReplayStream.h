#pragma once

// A broadcast stream that replays its latest value: any number of listeners,
// and a listener that comes late receives the latest value first (nothing
// before the first publication). Values reach listeners from the event loop,
// in publication order (StreamDelivery.h).
//
// The stream is a handle: copies share one stream. A bloc's asynchronous
// fetch keeps a copy of its sink before it awaits, so that an answer arriving
// after the bloc was dropped publishes into the still-valid stream (which
// nobody may listen to any more) instead of into freed memory.
//
//     ReplayStream<ApiResponse<CommonIssueResponse>> list;
//     list.listen(page, [page](const auto &response) { page->show(response); });
//     list.add(ApiResponse<CommonIssueResponse>::loading("Fetching ..."));

#include "bloc/StreamDelivery.h"
#include "bloc/StreamSubscription.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

template <typename T>
class ReplayStream
{
public:
    ReplayStream()
        : m_state(std::make_shared<State>())
    {
    }

    // Registers a listener that lives as long as `context`. onDone runs once
    // when the stream is closed (at once, later, when it is closed already).
    StreamSubscription listen(const QObject *context, std::function<void(const T &)> onValue,
                              std::function<void()> onDone = {})
    {
        StreamDelivery::Listener<T> listener{const_cast<QObject *>(context), std::move(onValue), std::move(onDone),
                                             std::make_shared<bool>(true)};
        if (m_state->latest)
            listener.deliver(*m_state->latest);
        if (m_state->closed)
            listener.done();
        else
            m_state->listeners.push_back(listener);
        return StreamSubscription(listener.active);
    }

    // Publishes a value. After close() values are dropped (returns false).
    bool add(T value)
    {
        if (m_state->closed)
            return false;
        m_state->latest = std::move(value);
        prune();
        for (const auto &listener : m_state->listeners)
            listener.deliver(*m_state->latest);
        return true;
    }

    void close()
    {
        if (m_state->closed)
            return;
        m_state->closed = true;
        for (const auto &listener : m_state->listeners)
            listener.done();
        m_state->listeners.clear();
    }

    bool isClosed() const { return m_state->closed; }
    bool hasValue() const { return m_state->latest.has_value(); }
    // The latest value published, if any.
    const std::optional<T> &value() const { return m_state->latest; }
    // Listeners still registered (cancelled ones and dead contexts not counted).
    int listenerCount() const
    {
        prune();
        return int(m_state->listeners.size());
    }

private:
    struct State
    {
        std::optional<T> latest;
        std::vector<StreamDelivery::Listener<T>> listeners;
        bool closed = false;
    };

    void prune() const
    {
        auto &listeners = m_state->listeners;
        std::erase_if(listeners, [](const auto &listener) { return !listener.isLive(); });
    }

    std::shared_ptr<State> m_state;
};
