#pragma once

#include "ks_platform_qt/async_result.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace ks
{

namespace detail
{
class AsyncRelay;

// What the pool thread and the UI thread share for one task. Every access holds `mutex`: it
// orders the hand-over of the result and keeps ThreadSanitizer informed (it cannot see Qt's own
// locks).
struct AsyncChannel
{
    std::mutex mutex;
    AsyncRelay* relay = nullptr; // null once the context (and with it the relay) is gone
};

template <class R>
struct AsyncState : AsyncChannel
{
    std::optional<AsyncResult<R>> result;
};

// Lives on the UI thread as a child of the context, so it dies with it. Holds the completion
// callback, which therefore is only ever run and destroyed on the UI thread.
class AsyncRelay : public QObject
{
    Q_OBJECT

public:
    AsyncRelay(QObject* context, std::shared_ptr<AsyncChannel> channel, std::function<void()> deliver);
    ~AsyncRelay() override;

    Q_INVOKABLE void deliver();

private:
    std::shared_ptr<AsyncChannel> m_channel;
    std::function<void()> m_deliver;
};

// Runs `job` on the global thread pool.
void startOnPool(std::function<void()> job);
// Posts the delivery to the relay; the caller holds channel.mutex and has checked the relay.
void postToRelay(AsyncChannel& channel);
} // namespace detail

// Runs `task` on the global QThreadPool and hands its outcome, as an AsyncResult, to `onDone` on
// the thread of `context` (the UI thread) as a queued call, but only while `context` is alive:
// once it is destroyed the outcome is dropped and `onDone` is destroyed unrun. Call it on the
// thread of `context`.
//
// `task` runs on a pool thread: it must not touch QObjects or widgets, and the service locator
// there is empty, so read what it needs on the calling thread and capture the values. An
// exception that escapes `task` is delivered to `onDone`; one that escapes `onDone` goes to
// ks::reportUncaught. Both callables must be copyable.
template <class Task, class OnDone>
void runAsync(QObject* context, Task task, OnDone onDone)
{
    using R = std::invoke_result_t<Task&>;
    static_assert(std::is_invocable_v<OnDone&, AsyncResult<R>>, "onDone must take an AsyncResult of the task's type");

    auto state = std::make_shared<detail::AsyncState<R>>();
    auto deliver = [state, onDone = std::move(onDone)]() mutable {
        std::optional<AsyncResult<R>> result;
        {
            std::lock_guard lock(state->mutex);
            result.swap(state->result);
        }
        if (result)
            onDone(std::move(*result));
    };
    new detail::AsyncRelay(context, state, std::move(deliver));

    detail::startOnPool([state, task = std::move(task)]() mutable {
        std::optional<AsyncResult<R>> result;
        try {
            if constexpr (std::is_void_v<R>) {
                task();
                result.emplace(AsyncResult<R>::fromValue());
            } else {
                result.emplace(AsyncResult<R>::fromValue(task()));
            }
        } catch (...) {
            result.emplace(AsyncResult<R>::fromError(std::current_exception()));
        }
        std::lock_guard lock(state->mutex);
        if (state->relay) {
            state->result.swap(result);
            detail::postToRelay(*state);
        }
        // Otherwise the context is gone: the outcome is dropped here.
    });
}

} // namespace ks
