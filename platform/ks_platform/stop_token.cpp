/*
 * Implements cooperative cancellation around one shared StopState: sources count themselves in it,
 * tokens read its flag, and callbacks queue in its list. A stop request sets the flag once under
 * the mutex, then takes the callbacks one at a time and runs each with the mutex free. It records
 * which callback is running, and on which thread, so that a StopCallback destroyed elsewhere can
 * wait for that run to end. StoppableThread owns a source and requests the stop before it joins.
 * waitForStop sleeps on a private condition variable that only the stop can wake.
 */
#include "ks_platform/stop_token.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace ks
{
namespace detail
{

class StopState
{
public:
    bool requested() const noexcept { return m_requested.load(std::memory_order_acquire); }
    // A request keeps the stop possible even after every source is gone; m_sources counts the live
    // StopSource objects sharing this state.
    bool possible() const noexcept { return requested() || m_sources.load(std::memory_order_acquire) > 0; }

    void addSource() noexcept { m_sources.fetch_add(1, std::memory_order_acq_rel); }
    void releaseSource() noexcept { m_sources.fetch_sub(1, std::memory_order_acq_rel); }

    bool requestStop() noexcept
    {
        std::unique_lock lock(m_mutex);
        // Only the first call runs the callbacks; later calls return false at once.
        if (m_requested.load(std::memory_order_relaxed))
            return false;
        m_requested.store(true, std::memory_order_release);
        m_runner = std::this_thread::get_id();
        while (!m_callbacks.empty()) {
            // Callbacks run in the order they were added. Each is erased before it runs, so a
            // remove() for it finds it in m_running rather than in the list.
            StopCallback* callback = m_callbacks.front();
            m_callbacks.erase(m_callbacks.begin());
            m_running = callback;
            // The mutex is freed so that the callback may create or destroy StopCallbacks on this
            // state without deadlocking.
            lock.unlock();
            // A callback may take itself back (destroy its StopCallback) while it runs; it is not
            // touched after it returns.
            callback->m_callback();
            lock.lock();
            m_running = nullptr;
            // Wakes any remove() on another thread waiting for this callback to finish.
            m_done.notify_all();
        }
        return true;
    }

    // False when the stop has been requested already: the caller runs the callback itself.
    bool add(StopCallback* callback)
    {
        std::lock_guard lock(m_mutex);
        // The flag is read under the same mutex that requestStop sets it under, so a callback is
        // either queued before the list is drained or refused here, and is never dropped.
        if (m_requested.load(std::memory_order_relaxed))
            return false;
        m_callbacks.push_back(callback);
        return true;
    }

    void remove(StopCallback* callback) noexcept
    {
        std::unique_lock lock(m_mutex);
        const auto it = std::find(m_callbacks.begin(), m_callbacks.end(), callback);
        if (it != m_callbacks.end()) {
            m_callbacks.erase(it);
            return;
        }
        // Running on another thread: wait until it has returned. On this thread it is the
        // callback taking itself back, which must not wait for itself.
        if (m_running == callback && m_runner != std::this_thread::get_id())
            m_done.wait(lock, [this, callback] { return m_running != callback; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::atomic<bool> m_requested{false};
    std::atomic<int> m_sources{0};
    std::vector<StopCallback*> m_callbacks;
    // The callback being run right now, null between runs; m_runner is the thread running
    // requestStop.
    StopCallback* m_running = nullptr;
    std::thread::id m_runner;
};

} // namespace detail

bool StopToken::stopRequested() const noexcept
{
    return m_state && m_state->requested();
}

bool StopToken::stopPossible() const noexcept
{
    return m_state && m_state->possible();
}

StopSource::StopSource()
    : m_state(std::make_shared<detail::StopState>())
{
    m_state->addSource();
}

StopSource::~StopSource()
{
    release();
}

StopSource::StopSource(const StopSource& other) noexcept
    : m_state(other.m_state)
{
    if (m_state)
        m_state->addSource();
}

StopSource& StopSource::operator=(const StopSource& other) noexcept
{
    if (this != &other) {
        // Drops this object's count on its old state before it takes the new one.
        release();
        m_state = other.m_state;
        if (m_state)
            m_state->addSource();
    }
    return *this;
}

// The moved-from source is left without state, so the source count does not change and its
// destructor releases nothing.
StopSource::StopSource(StopSource&& other) noexcept
    : m_state(std::move(other.m_state))
{ }

StopSource& StopSource::operator=(StopSource&& other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void StopSource::release() noexcept
{
    if (m_state)
        m_state->releaseSource();
    // Resetting stops a later release(), such as the one in the destructor, from decrementing a
    // second time.
    m_state.reset();
}

bool StopSource::requestStop() noexcept
{
    return m_state && m_state->requestStop();
}

bool StopSource::stopRequested() const noexcept
{
    return m_state && m_state->requested();
}

StopToken StopSource::token() const noexcept
{
    return StopToken(m_state);
}

StopCallback::StopCallback(const StopToken& token, std::function<void()> callback)
    : m_callback(std::move(callback))
{
    if (!token.m_state)
        return;
    // When add refuses, the callback runs at once on this thread and m_state stays empty, so the
    // destructor does nothing.
    if (token.m_state->add(this))
        m_state = token.m_state;
    else
        m_callback();
}

StopCallback::~StopCallback()
{
    if (m_state)
        m_state->remove(this);
}

StoppableThread::~StoppableThread()
{
    stopAndJoin();
}

StoppableThread& StoppableThread::operator=(StoppableThread&& other) noexcept
{
    if (this != &other) {
        stopAndJoin();
        m_source = std::move(other.m_source);
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

void StoppableThread::stopAndJoin() noexcept
{
    if (m_thread.joinable()) {
        // The stop is asked for first so that a thread polling its token can return; otherwise
        // join could wait forever.
        m_source.requestStop();
        m_thread.join();
    }
}

bool waitForStop(const StopToken& stop, std::chrono::steady_clock::duration duration)
{
    std::mutex mutex;
    std::condition_variable wake;
    std::unique_lock lock(mutex);
    // The condition never holds, so the wait ends only at the deadline or on the stop; the result
    // then reports which of the two it was.
    waitUntil(wake, lock, stop, std::chrono::steady_clock::now() + duration, [] { return false; });
    return stop.stopRequested();
}

} // namespace ks
