#pragma once

// Keeps every thread of a thread pool busy until released (at the latest when
// destroyed), so that work handed to the pool meanwhile waits.

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

class PoolBlocker
{
public:
    explicit PoolBlocker(QThreadPool *pool)
        : m_threads(pool->maxThreadCount())
    {
        auto started = std::make_shared<QSemaphore>();
        for (int i = 0; i < m_threads; ++i) {
            pool->start([started, gate = m_gate] {
                started->release();
                gate->acquire();
            });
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
