/*
 * Delivers values synchronously: a Stream is only a listen function, a StreamController feeds one
 * listener at a time, and a transformer wraps one Stream in another. Streams and subscriptions
 * hold the controller's state weakly, so they never keep it alive. asBroadcastStream fans a
 * single-listener source out to many listeners, subscribing when the first arrives and cancelling
 * when the last leaves; an event sent while nobody listens is lost.
 */
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace ks
{

// A small push stream for the user-interface thread: what the flux store announces its changes
// on and what the rate limiters transform. Delivery is synchronous.
template <class T>
struct StreamHandlers
{
    std::function<void(const T&)> onData;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onDone;
    // When set, StreamController drops the listener before handing it the first error, so later
    // events no longer reach it.
    bool cancelOnError = false;
};

// A listener's hold on a stream; cancel() ends it, once (copies share the one cancellation).
class StreamSubscription
{
public:
    StreamSubscription() = default;
    // The callback sits behind a shared pointer so every copy of the subscription sees the same
    // cancelled state.
    explicit StreamSubscription(std::function<void()> cancel)
        : m_cancel(std::make_shared<std::function<void()>>(std::move(cancel)))
    { }

    void cancel()
    {
        if (!m_cancel || !*m_cancel)
            return;
        // Emptied before the call, so a cancel reached from inside the callback returns at once.
        auto cancel = std::move(*m_cancel);
        *m_cancel = nullptr;
        cancel();
    }

private:
    std::shared_ptr<std::function<void()>> m_cancel;
};

template <class T>
class Stream
{
public:
    using Listen = std::function<StreamSubscription(StreamHandlers<T>)>;

    // A Stream keeps no events of its own; every listen goes straight to this function.
    explicit Stream(Listen listen)
        : m_listen(std::move(listen))
    { }

    StreamSubscription listen(StreamHandlers<T> handlers) const { return m_listen(std::move(handlers)); }
    StreamSubscription listen(std::function<void(const T&)> onData) const
    {
        // Data only: no error or done handler, and an error never cancels the subscription.
        return listen(StreamHandlers<T>{std::move(onData), {}, {}, false});
    }

private:
    Listen m_listen;
};

template <class T>
class StreamTransformer
{
public:
    virtual ~StreamTransformer() = default;
    virtual Stream<T> bind(Stream<T> source) const = 0;
};

// The sending end of a stream with at most one listener at a time. Events go to the listener at
// once; while nobody listens they are dropped, not kept for a later listener.
template <class T>
class StreamController
{
public:
    Stream<T> stream() const
    {
        // Holds the state weakly: a stream kept past its controller reports done at once and
        // returns an empty subscription, as it does after close().
        return Stream<T>([weak = std::weak_ptr<State>(m_state)](StreamHandlers<T> handlers) {
            auto state = weak.lock();
            if (!state || state->closed) {
                if (handlers.onDone)
                    handlers.onDone();
                return StreamSubscription();
            }
            // One listener at a time; a second listen before the first cancels throws
            // std::logic_error.
            if (state->listener)
                throw std::logic_error("The stream already has a listener");
            state->listener = std::make_shared<StreamHandlers<T>>(std::move(handlers));
            // Weak: the handlers often own whoever keeps this subscription (a rate limiter's
            // state), and a strong hold would keep both alive after the controller is gone.
            return StreamSubscription([weak, listener = std::weak_ptr(state->listener)] {
                // Clears the slot only if it still holds this subscription's handlers, so a stale
                // cancel leaves a newer listener in place.
                if (auto s = weak.lock(); s && s->listener && s->listener == listener.lock())
                    s->listener.reset();
            });
        });
    }

    bool hasListener() const { return m_state->listener != nullptr; }

    void add(const T& value)
    {
        // The local copy keeps the handlers alive even if onData cancels the subscription while it
        // runs.
        if (auto listener = m_state->listener; listener && listener->onData)
            listener->onData(value);
    }

    void addError(std::exception_ptr error)
    {
        auto listener = m_state->listener;
        if (!listener)
            return;
        // Dropped before onError runs, so the listener sees no further events after this error.
        if (listener->cancelOnError)
            m_state->listener.reset();
        if (listener->onError)
            listener->onError(error);
    }

    void close()
    {
        if (m_state->closed)
            return;
        m_state->closed = true;
        // Moving the listener out empties the slot, so later add() calls find no listener and drop
        // their values.
        auto listener = std::move(m_state->listener);
        if (listener && listener->onDone)
            listener->onDone();
    }

private:
    struct State
    {
        std::shared_ptr<StreamHandlers<T>> listener;
        bool closed = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Lets any number of listeners share one source: the source is listened to at the first listen
// and its subscription cancelled when the last listener cancels.
template <class T>
Stream<T> asBroadcastStream(Stream<T> source)
{
    struct Shared
    {
        explicit Shared(Stream<T> s)
            : source(std::move(s))
        { }
        Stream<T> source;
        StreamSubscription subscription;
        std::map<int, std::shared_ptr<StreamHandlers<T>>> listeners;
        int nextId = 0;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>(std::move(source));

    return Stream<T>([shared](StreamHandlers<T> handlers) {
        if (shared->done) {
            if (handlers.onDone)
                handlers.onDone();
            return StreamSubscription();
        }
        // Ids only grow, so a subscription cancelled twice, or after its listener is gone, finds
        // no entry to erase.
        const int id = shared->nextId++;
        shared->listeners.emplace(id, std::make_shared<StreamHandlers<T>>(std::move(handlers)));
        std::weak_ptr<Shared> weak = shared;
        // The source is listened to whenever the map goes from empty to one entry: listeners 0 and
        // 1 join and both leave, the source is cancelled, and listener 2 subscribes again.
        if (shared->listeners.size() == 1) {
            // Each event goes to the listeners present when it arrives.
            auto each = [weak](auto deliver) {
                if (auto s = weak.lock()) {
                    // Delivers over a copy: a listener cancelled during this event still receives
                    // it, and one added during it waits for the next.
                    const auto listeners = s->listeners;
                    for (const auto& [listenerId, listener] : listeners)
                        deliver(*listener);
                }
            };
            shared->subscription = shared->source.listen(StreamHandlers<T>{[each](const T& value) {
                                                                               each([&](StreamHandlers<T>& h) {
                                                                                   if (h.onData)
                                                                                       h.onData(value);
                                                                               });
                                                                           },
                                                                           [each](std::exception_ptr error) {
                                                                               each([&](StreamHandlers<T>& h) {
                                                                                   if (h.onError)
                                                                                       h.onError(error);
                                                                               });
                                                                           },
                                                                           [weak, each] {
                                                                               // Marked done before delivery, so a listen made from
                                                                               // an onDone handler is told done at once instead of
                                                                               // joining.
                                                                               if (auto s = weak.lock())
                                                                                   s->done = true;
                                                                               each([](StreamHandlers<T>& h) {
                                                                                   if (h.onDone)
                                                                                       h.onDone();
                                                                               });
                                                                               // Clears the listeners so their handlers are
                                                                               // released; their subscriptions then erase nothing.
                                                                               if (auto s = weak.lock())
                                                                                   s->listeners.clear();
                                                                           },
                                                                           false});
        }
        return StreamSubscription([weak, id] {
            auto s = weak.lock();
            // Returns unless this call removed the last listener; only then is the source
            // subscription cancelled.
            if (!s || !s->listeners.erase(id) || !s->listeners.empty())
                return;
            auto subscription = std::move(s->subscription);
            subscription.cancel();
        });
    });
}

} // namespace ks
