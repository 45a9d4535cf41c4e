#pragma once

// Runs a piece of work that touches no widget and no QObject of the UI thread
// (decoding a large answer, building its records) on a thread of a pool of
// its own (OffThreadPool), while the UI thread goes on, and resumes the
// awaiting coroutine on the UI thread with its result:
//
//     auto decode = [bytes] { return Records::decode(bytes); };
//     Records records = co_await OffThread(std::move(decode));
//
// What the work throws is rethrown where it is awaited. The work owns what it
// captures (capture by value, or by reference only into the suspended
// coroutine's own frame, which nothing else touches meanwhile). Make the work
// in a statement of its own or a plain function, not inside the co_await
// expression: GCC 12 destroys twice what a lambda there moved out of a
// coroutine's parameter.
//
// The coroutine is always resumed, on the UI thread, even when the page that
// started it is gone by then: as after any other await, the page's code tests
// its guard (QPointer, AliveGuard) before touching itself, and the result is
// freed with the coroutine.

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// What every OffThread shares: its threads, and how many awaits of any
// OffThread are started and not yet resumed.
class OffThreadPool
{
public:
    // A pool of its own, not the global one: Qt's raster painting hands parts
    // of large fills to the global pool and waits for them, so a long decoding
    // there could hold up a paint. Owned by the application, whose end waits
    // for the work under way. Use on the UI thread.
    static QThreadPool *pool()
    {
        static QPointer<QThreadPool> instance;
        if (!instance) {
            instance = new QThreadPool(QCoreApplication::instance());
            instance->setObjectName(QStringLiteral("OffThreadPool"));
        }
        return instance;
    }

    static int unfinished() { return counter().load(); }

protected:
    static std::atomic<int> &counter()
    {
        static std::atomic<int> value{0};
        return value;
    }
};

template <typename Work>
class OffThread : public OffThreadPool
{
public:
    using Result = std::invoke_result_t<Work &>;

    explicit OffThread(Work work)
        : m_state(std::make_shared<State>(std::move(work)))
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // The resumption is posted to the pool object, which lives on the UI
        // thread and outlasts every piece of its work.
        QThreadPool *threads = pool();
        std::shared_ptr<State> state = m_state;
        ++counter();
        threads->start([state, awaiting, threads] {
            try {
                if constexpr (std::is_void_v<Result>)
                    (*state->work)();
                else
                    state->result.emplace((*state->work)());
            } catch (...) {
                state->error = std::current_exception();
            }
            // What the work captured goes here, off the UI thread, too.
            state->work = std::nullopt;
            QMetaObject::invokeMethod(
                threads,
                [awaiting] {
                    --counter();
                    awaiting.resume();
                },
                Qt::QueuedConnection);
        });
    }

    Result await_resume()
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_state->result);
    }

private:
    struct State
    {
        explicit State(Work w)
            : work(std::move(w))
        {
        }
        std::optional<Work> work;
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
        std::exception_ptr error;
    };

    std::shared_ptr<State> m_state;
};
