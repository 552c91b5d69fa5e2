#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace ks
{

// Cooperative cancellation: a source asks for a stop once, its tokens see the request, and the
// callbacks registered on a token run when it comes. The standard library's stop tokens are not
// available on every toolchain the program is built with (Apple's libc++ hides them behind an
// experimental switch), so the program uses these everywhere.

namespace detail
{
class StopState;
}

class StopCallback;

// A view of a stop request. A default token belongs to no source: it never sees a stop.
class StopToken
{
public:
    StopToken() = default;

    bool stopRequested() const noexcept;
    // False for a token without a source, or whose source is gone without having asked for a stop.
    bool stopPossible() const noexcept;

private:
    friend class StopSource;
    friend class StopCallback;
    explicit StopToken(std::shared_ptr<detail::StopState> state)
        : m_state(std::move(state))
    { }

    std::shared_ptr<detail::StopState> m_state;
};

// The owner of a stop request. Copies share one request.
class StopSource
{
public:
    StopSource();
    ~StopSource();
    StopSource(const StopSource& other) noexcept;
    StopSource& operator=(const StopSource& other) noexcept;
    StopSource(StopSource&& other) noexcept;
    StopSource& operator=(StopSource&& other) noexcept;

    // Asks for the stop and runs the registered callbacks on this thread. True only for the call
    // that made the request.
    bool requestStop() noexcept;
    bool stopRequested() const noexcept;
    StopToken token() const noexcept;

private:
    void release() noexcept;

    std::shared_ptr<detail::StopState> m_state;
};

// Runs `callback` once when a stop is requested on `token`: at once, in the constructor, when it
// already has been. The destructor takes the callback back; when the callback is running on
// another thread just then, it waits for it to return, so whatever the callback touches may be
// destroyed right after.
class StopCallback
{
public:
    StopCallback(const StopToken& token, std::function<void()> callback);
    ~StopCallback();
    StopCallback(const StopCallback&) = delete;
    StopCallback& operator=(const StopCallback&) = delete;

private:
    friend class detail::StopState;

    std::shared_ptr<detail::StopState> m_state;
    std::function<void()> m_callback;
};

// A thread with a stop source of its own: its function may take the token as its first argument,
// and the destructor (or a move onto a running thread) asks for the stop before it joins.
class StoppableThread
{
public:
    StoppableThread() = default;

    template <typename Function, typename... Args>
    explicit StoppableThread(Function&& function, Args&&... args)
    {
        if constexpr (std::is_invocable_v<std::decay_t<Function>, StopToken, std::decay_t<Args>...>) {
            m_thread = std::thread(std::forward<Function>(function), m_source.token(), std::forward<Args>(args)...);
        } else {
            m_thread = std::thread(std::forward<Function>(function), std::forward<Args>(args)...);
        }
    }

    ~StoppableThread();
    StoppableThread(StoppableThread&& other) noexcept = default;
    StoppableThread& operator=(StoppableThread&& other) noexcept;
    StoppableThread(const StoppableThread&) = delete;
    StoppableThread& operator=(const StoppableThread&) = delete;

    bool joinable() const noexcept { return m_thread.joinable(); }
    void join() { m_thread.join(); }
    bool requestStop() noexcept { return m_source.requestStop(); }
    StopToken token() const noexcept { return m_source.token(); }

private:
    void stopAndJoin() noexcept;

    StopSource m_source;
    std::thread m_thread;
};

namespace detail
{

// The wait of both waitUntil forms; without a deadline it waits as long as it takes.
template <typename Ready>
bool waitWithStop(std::condition_variable& wake,
                  std::unique_lock<std::mutex>& lock,
                  const StopToken& stop,
                  const std::chrono::steady_clock::time_point* deadline,
                  Ready& ready)
{
    // The callback takes the mutex before it wakes the waiter, so the wake-up cannot slip in
    // between the waiter's check and its sleep. It is made and taken back with the mutex free:
    // it may run at once in its constructor, and its destructor waits for a run on another thread.
    std::mutex& mutex = *lock.mutex();
    lock.unlock();
    {
        StopCallback onStop(stop, [&wake, &mutex] {
            std::lock_guard guard(mutex);
            wake.notify_all();
        });
        lock.lock();
        while (!ready() && !stop.stopRequested()) {
            if (!deadline)
                wake.wait(lock);
            else if (wake.wait_until(lock, *deadline) == std::cv_status::timeout)
                break;
        }
        lock.unlock();
    }
    lock.lock();
    return ready();
}

} // namespace detail

// Waits on `wake` (with `lock` held on its mutex) until `ready` holds or a stop is requested on
// `stop`; returns what `ready` gives at the end, with the lock held again.
template <typename Ready>
bool waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, const StopToken& stop, Ready ready)
{
    return detail::waitWithStop(wake, lock, stop, nullptr, ready);
}

// The same, giving up when `deadline` has passed.
template <typename Ready>
bool waitUntil(std::condition_variable& wake,
               std::unique_lock<std::mutex>& lock,
               const StopToken& stop,
               std::chrono::steady_clock::time_point deadline,
               Ready ready)
{
    return detail::waitWithStop(wake, lock, stop, &deadline, ready);
}

// Sleeps for `duration` or until a stop is requested on `stop`, whichever comes first. True when
// the stop came.
bool waitForStop(const StopToken& stop, std::chrono::steady_clock::duration duration);

} // namespace ks
