#pragma once

#include "pkg_rate_limit/timer_factory.h"

#include "pkg_flux/ks_stream.h"

#include <chrono>
#include <memory>
#include <optional>

namespace ks
{

// A stream transformer that lets values through at most once per window.
//
// A value that arrives while no window is open opens one of `delay` (passing at once when
// `leading` is on); values inside the window wait, and when it ends the latest of them passes
// (with `trailing` on). A window is never extended, which is the debouncer with a maximum wait
// equal to its delay, the one the kit uses; `maxWait` is kept for that reading. The end of the
// source closes the output at once, or at the end of an open window after its pending value. An
// error passes at once; a listener that cancels on error also ends the window. Values are handed
// on synchronously, inside the step that releases them. State is kept per listener.
template <class T>
class KSDebouncer : public StreamTransformer<T>
{
public:
    KSDebouncer(std::chrono::milliseconds delay,
                std::chrono::milliseconds maxWait,
                bool leading,
                bool trailing,
                TimerFactory timers = qtTimerFactory())
        : m_delay(delay)
        , m_maxWait(maxWait)
        , m_leading(leading)
        , m_trailing(trailing)
        , m_timers(std::move(timers))
    { }

    std::chrono::milliseconds delay() const { return m_delay; }
    std::chrono::milliseconds maxWait() const { return m_maxWait; }
    bool leading() const { return m_leading; }
    bool trailing() const { return m_trailing; }

    Stream<T> bind(Stream<T> source) const override
    {
        return Stream<T>([source, delay = m_delay, leading = m_leading, trailing = m_trailing,
                          timers = m_timers](StreamHandlers<T> output) {
            auto state = std::make_shared<Listener>();
            state->output = std::move(output);
            std::weak_ptr<Listener> weak = state;

            auto onTimer = [weak] {
                auto s = weak.lock();
                if (!s)
                    return;
                // Cleared before anything is handed on; the handle is deleted safely later.
                auto firing = std::move(s->timer);
                const bool emit = s->pending && s->trailing;
                s->pending = false;
                if (emit && s->output.onData)
                    s->output.onData(*s->latest);
                if (s->sourceDone && !s->cancelled)
                    s->finish();
            };

            state->trailing = trailing;
            // The source's handlers own the state while the source runs; once it has ended, the
            // state owns itself until its open window closes. The timer and the output's
            // subscription only refer to it.
            state->sourceSubscription
                = source.listen(StreamHandlers<T>{[state, delay, leading, timers, onTimer](const T& value) {
                                                      const auto& s = state;
                                                      if (s->cancelled)
                                                          return;
                                                      s->latest = value;
                                                      s->pending = true;
                                                      if (s->timer)
                                                          return; // the open window is not extended
                                                      s->timer = timers(delay, onTimer);
                                                      if (leading) {
                                                          s->pending = false;
                                                          if (s->output.onData)
                                                              s->output.onData(value);
                                                      }
                                                  },
                                                  [state](std::exception_ptr error) {
                                                      auto s = state; // cancelling drops the handler that holds `state`
                                                      if (s->cancelled)
                                                          return;
                                                      auto output = s->output;
                                                      if (output.cancelOnError)
                                                          s->cancel();
                                                      if (output.onError)
                                                          output.onError(error);
                                                  },
                                                  [state] {
                                                      auto s = state;
                                                      if (s->cancelled)
                                                          return;
                                                      s->sourceDone = true;
                                                      if (!s->timer)
                                                          s->finish();
                                                      else
                                                          s->self = s; // the source drops its handlers after this
                                                  },
                                                  false});
            return StreamSubscription([weak] {
                if (auto s = weak.lock())
                    s->cancel();
            });
        });
    }

private:
    struct Listener
    {
        StreamHandlers<T> output;
        StreamSubscription sourceSubscription;
        std::unique_ptr<TimerHandle> timer;
        std::shared_ptr<Listener> self; // set only while a window outlives the source
        std::optional<T> latest;
        bool pending = false;
        bool trailing = true;
        bool sourceDone = false;
        bool cancelled = false;

        void cancel()
        {
            if (cancelled)
                return;
            cancelled = true;
            timer.reset();
            sourceSubscription.cancel();
            // Every caller holds its own reference, so this is never the last one.
            self.reset();
        }

        void finish()
        {
            auto onDone = output.onDone;
            cancel();
            if (onDone)
                onDone();
        }
    };

    std::chrono::milliseconds m_delay;
    std::chrono::milliseconds m_maxWait;
    bool m_leading;
    bool m_trailing;
    TimerFactory m_timers;
};

} // namespace ks
