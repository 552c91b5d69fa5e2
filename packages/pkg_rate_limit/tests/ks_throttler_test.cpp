/*
 * Checks KSThrottler against a FakeClock whose timers fire only when the test moves the clock, so
 * each emission is recorded with the time at which it was handed on. advanceTo() fires due timers
 * one by one, first setting the clock to each timer's due time. A TimerHandle destroyed before
 * then only marks its entry cancelled. The cases cover leading and trailing values, windows that
 * are not extended, the end of the source, errors with and without cancelOnError, real Qt timers,
 * and the release of held values.
 */
#include "pkg_rate_limit/ks_throttler.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using ks::StreamController;
using ks::StreamHandlers;

namespace
{

// A clock that only moves when told; timers fire in due order as it passes them.
class FakeClock
{
public:
    int now = 0;

    ks::TimerFactory timers()
    {
        // The factory captures the clock by pointer, so the clock must outlive every throttler
        // built with it; a timer is due at the current time plus its delay.
        return
            [this](std::chrono::milliseconds delay, std::function<void()> onFire) -> std::unique_ptr<ks::TimerHandle> {
                auto entry = std::make_shared<Entry>(Entry{now + static_cast<int>(delay.count()), std::move(onFire)});
                m_entries.push_back(entry);
                return std::make_unique<Handle>(entry);
            };
    }

    void advanceTo(int time)
    {
        for (;;) {
            // Ties on the due time go to the earliest created entry, as min_element returns the
            // first smallest. The entry is erased before it fires, so a timer started inside the
            // callback is picked up by a later round of this loop.
            auto due = std::min_element(m_entries.begin(), m_entries.end(),
                                        [](const auto& a, const auto& b) { return a->due < b->due; });
            if (due == m_entries.end() || (*due)->due > time)
                break;
            auto entry = *due;
            m_entries.erase(due);
            // Set before firing, so that emissions and new timers from the callback see the due
            // time rather than the target.
            now = entry->due;
            if (!entry->cancelled)
                entry->fire();
        }
        now = time;
    }

private:
    struct Entry
    {
        int due;
        std::function<void()> fire;
        bool cancelled = false;
    };
    struct Handle : ks::TimerHandle
    {
        explicit Handle(std::shared_ptr<Entry> e)
            : entry(std::move(e))
        { }
        // The entry stays listed until its due time and is then skipped.
        ~Handle() override { entry->cancelled = true; }
        std::shared_ptr<Entry> entry;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
};

struct Emission
{
    int time;
    std::string what;
    bool operator==(const Emission&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Emission& e)
{
    return out << e.what << "@" << e.time;
}

} // namespace

TEST(KSThrottler, PassesTheFirstValueAtOnceAndTheLastOfEachWindowAtItsEnd)
{
    struct Case
    {
        const char* name;
        std::vector<int> valuesAt; // the value is its own time
        std::optional<int> sourceEndsAt;
        std::vector<Emission> expected;
    };
    // In "the window is not extended", 0 passes and opens a window to 100. 90 waits and passes at
    // 100. 150 finds no window, so it passes and opens one to 250, where 180 passes.
    const Case cases[] = {
        {"value after the window passes at once", {0, 50, 110}, {}, {{0, "0"}, {100, "50"}, {110, "110"}}},
        {"a single value", {0}, {}, {{0, "0"}}},
        {"only the last in the window", {0, 20, 40, 60}, {}, {{0, "0"}, {100, "60"}}},
        {"the window is not extended", {0, 90, 150, 180}, {}, {{0, "0"}, {100, "90"}, {150, "150"}, {250, "180"}}},
        {"end inside a window closes after it", {0, 20}, 30, {{0, "0"}, {100, "20"}, {100, "closed"}}},
        {"end with no window closes at once", {0}, 130, {{0, "0"}, {130, "closed"}}},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        StreamController<int> source;
        std::vector<Emission> seen;
        ks::KSThrottler<int> throttler(clock.timers());
        auto subscription = throttler.bind(source.stream())
                                .listen(StreamHandlers<int>{[&](const int& v) {
                                                                seen.push_back({clock.now, std::to_string(v)});
                                                            },
                                                            {},
                                                            [&] {
                                                                seen.push_back({clock.now, "closed"});
                                                            },
                                                            false});
        for (int at : c.valuesAt) {
            // Values after the source's end are never added.
            if (c.sourceEndsAt && *c.sourceEndsAt < at)
                break;
            clock.advanceTo(at);
            source.add(at);
        }
        if (c.sourceEndsAt) {
            clock.advanceTo(*c.sourceEndsAt);
            source.close();
        }
        // This is far past every window, so each trailing value and closing has happened before
        // the check.
        clock.advanceTo(1000);
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST(KSThrottler, ErrorsPassAtOnceAndCancellingEndsTheWindow)
{
    FakeClock clock;
    StreamController<int> source;
    ks::KSThrottler<int> throttler(clock.timers());
    std::vector<Emission> seen;
    auto output = throttler.bind(source.stream());
    auto record = [&](const std::string& tag, bool cancelOnError) {
        return StreamHandlers<int>{[&, tag](const int& v) {
                                       seen.push_back({clock.now, tag + std::to_string(v)});
                                   },
                                   [&, tag](std::exception_ptr) {
                                       seen.push_back({clock.now, tag + "error"});
                                   },
                                   [&, tag] {
                                       seen.push_back({clock.now, tag + "closed"});
                                   },
                                   cancelOnError};
    };

    auto keeps = output.listen(record("", false));
    source.add(1);
    clock.advanceTo(10);
    source.add(2);
    source.addError(std::make_exception_ptr(std::runtime_error("x")));
    clock.advanceTo(200);
    EXPECT_EQ(seen, (std::vector<Emission>{{0, "1"}, {10, "error"}, {100, "2"}}));
    keeps.cancel();

    seen.clear();
    // A fresh listener gets its own state. 3 passes at 200 and 4 waits. The error then cancels the
    // state's timer and source subscription before it is reported, so 4 and 5 never pass.
    auto stops = output.listen(record("", true));
    source.add(3);
    source.add(4);
    source.addError(std::make_exception_ptr(std::runtime_error("x")));
    source.add(5);
    clock.advanceTo(400);
    EXPECT_EQ(seen, (std::vector<Emission>{{200, "3"}, {200, "error"}}));
    EXPECT_FALSE(source.hasListener());
}

TEST(KSThrottler, RunsOnRealTimersByDefault)
{
    StreamController<int> source;
    ks::KSThrottler<int> throttler;
    std::vector<int> seen;
    auto subscription = throttler.bind(source.stream()).listen([&](const int& v) { seen.push_back(v); });
    source.add(1);
    source.add(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    // Spins the event loop for at most two seconds, until the trailing value arrives from a real
    // QTimer at the end of the 100 ms window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 2000));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(KSThrottler, LetsGoOfWhatItHoldsWhenTheSourceGoesAway)
{
    FakeClock clock;
    ks::KSThrottler<std::shared_ptr<int>> throttler(clock.timers());
    std::weak_ptr<int> latest;
    ks::StreamSubscription subscription; // kept, never cancelled
    {
        StreamController<std::shared_ptr<int>> source;
        subscription = throttler.bind(source.stream()).listen([](const std::shared_ptr<int>&) {});
        auto value = std::make_shared<int>(1);
        latest = value;
        source.add(value);
        source.add(value); // pending in the open window
    }
    // Only the source's handlers held the listener state, so destroying the controller frees it,
    // together with the pending value.
    EXPECT_TRUE(latest.expired());
    clock.advanceTo(200); // the window's timer went with the rest
    // The subscription refers to the freed state only weakly, so cancelling it does nothing.
    subscription.cancel();
}
