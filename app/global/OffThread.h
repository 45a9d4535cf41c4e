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
#include <QEvent>
#include <QObject>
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

// ThreadSanitizer does not see Qt's own locks (Qt is not built with it), so
// it takes the hand-over of a piece of work to a pool thread, and of its
// result back, for a race. The hand-overs tell it: the side that gives
// releases, once all it hands over is written, and the side that takes
// acquires before it reads any of it. Without ThreadSanitizer they compile
// to nothing.
#if defined(__SANITIZE_THREAD__)
#define ULVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ULVO_THREAD_SANITIZER 1
#endif
#endif
#ifdef ULVO_THREAD_SANITIZER
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

namespace HandOver {
// The two directions: to the pool's threads, and back to the UI thread.
inline char toPool;
inline char back;

inline void give([[maybe_unused]] char &direction)
{
#ifdef ULVO_THREAD_SANITIZER
    __tsan_release(&direction);
#endif
}

inline void take([[maybe_unused]] char &direction)
{
#ifdef ULVO_THREAD_SANITIZER
    __tsan_acquire(&direction);
#endif
}
} // namespace HandOver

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
            receiver() = new Receiver(instance);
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

    // Resumes an awaiting coroutine on the UI thread. The event is made on
    // the UI thread (which reads it) and handed back by the pool's thread.
    class Resumption : public QEvent
    {
    public:
        explicit Resumption(std::coroutine_handle<> awaiting)
            : QEvent(type())
            , m_awaiting(awaiting)
        {
        }

        static QEvent::Type type()
        {
            static const auto registered = QEvent::Type(QEvent::registerEventType());
            return registered;
        }

        std::coroutine_handle<> m_awaiting;
    };

    // Takes the resumptions, on the UI thread: a child of the pool, so it
    // outlasts every piece of its work.
    class Receiver : public QObject
    {
    public:
        explicit Receiver(QThreadPool *pool)
            : QObject(pool)
        {
        }

    protected:
        bool event(QEvent *event) override
        {
            // Before the event is read: a resumption was made on a pool thread.
            HandOver::take(HandOver::back);
            if (event->type() != Resumption::type())
                return QObject::event(event);
            --counter();
            static_cast<Resumption *>(event)->m_awaiting.resume();
            return true;
        }
    };

    // The receiver of the pool (made with it).
    static QObject *&receiver()
    {
        static QObject *instance = nullptr;
        return instance;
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
        // The resumption is posted to the pool's receiver, which lives on
        // the UI thread.
        QThreadPool *threads = pool();
        QObject *receiver = OffThreadPool::receiver();
        std::shared_ptr<State> state = m_state;
        ++counter();
        // Made here, on the UI thread, which reads it (its application-wide
        // event filters too, before the receiver sees it).
        auto *resumption = new Resumption(awaiting);
        std::function<void()> job = [state, resumption, receiver]() mutable {
            HandOver::take(HandOver::toPool);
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
            // The UI thread holds the last reference: what the work left (its
            // result, its error) ends there, after the UI thread has read it.
            state.reset();
            HandOver::give(HandOver::back);
            QCoreApplication::postEvent(receiver, resumption);
        };
        HandOver::give(HandOver::toPool);
        threads->start(std::move(job));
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
