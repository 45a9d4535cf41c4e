#pragma once

// Keeps every thread of a thread pool busy until released (at the latest when
// destroyed), so that work handed to the pool meanwhile waits.

#include "global/OffThread.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <memory>

class PoolBlocker
{
public:
    explicit PoolBlocker(QThreadPool *pool)
        : m_threads(pool->maxThreadCount())
    {
        auto started = std::make_shared<QSemaphore>();
        for (int i = 0; i < m_threads; ++i) {
            // Handed to the pool as OffThread hands its work (ThreadSanitizer
            // does not see Qt's own hand-over): made first, then given.
            std::function<void()> job = [started, gate = m_gate] {
                HandOver::take(HandOver::toPool);
                started->release();
                gate->acquire();
            };
            HandOver::give(HandOver::toPool);
            pool->start(std::move(job));
        }
        started->acquire(m_threads);
    }
    ~PoolBlocker() { release(); }
    PoolBlocker(const PoolBlocker &) = delete;
    PoolBlocker &operator=(const PoolBlocker &) = delete;

    void release()
    {
        if (!m_released)
            m_gate->release(m_threads);
        m_released = true;
    }

private:
    int m_threads;
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_released = false;
};

// Opens something whose answer is decoded off the UI thread with OffThread's
// pool held, so that the answer waits to be decoded; leaves it meanwhile;
// then lets the decoding run. True when one answer waited and its coroutine
// was resumed afterwards.
[[nodiscard]] inline bool leftBeforeDecoding(const std::function<void()> &open, const std::function<void()> &leave)
{
    PoolBlocker pool(OffThreadPool::pool());
    open();
    if (!QTest::qWaitFor([] { return OffThreadPool::unfinished() == 1; }))
        return false;
    leave();
    pool.release();
    const bool resumed = QTest::qWaitFor([] { return OffThreadPool::unfinished() == 0; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return resumed;
}
