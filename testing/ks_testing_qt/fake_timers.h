#pragma once

// Header only; tests that include it link ks_testing_qt.

#include "pkg_rate_limit/timer_factory.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace ks::testing
{

// A clock for the kit's TimerFactory that moves only when told: timers fire in due order (and in
// the order they were started when due together) as advance() passes them. Timers started by a
// firing timer fire in the same advance() when they fall due within it.
class FakeTimers
{
public:
    TimerFactory factory()
    {
        return [this](std::chrono::milliseconds delay, std::function<void()> onFire) -> std::unique_ptr<TimerHandle> {
            auto entry = std::make_shared<Entry>(Entry{m_now + delay, m_sequence++, std::move(onFire)});
            m_entries.push_back(entry);
            return std::make_unique<Handle>(entry);
        };
    }

    std::chrono::milliseconds now() const { return m_now; }

    void advance(std::chrono::milliseconds step)
    {
        const auto until = m_now + step;
        for (;;) {
            std::erase_if(m_entries, [](const auto& entry) { return entry->cancelled; });
            auto due = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
                return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
            });
            if (due == m_entries.end() || (*due)->due > until)
                break;
            auto entry = *due;
            m_entries.erase(due);
            m_now = entry->due;
            entry->cancelled = true;
            entry->fire();
        }
        m_now = until;
    }

    // Timers started and neither fired nor cancelled.
    int pending() const
    {
        return static_cast<int>(
            std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) { return !entry->cancelled; }));
    }

private:
    struct Entry
    {
        std::chrono::milliseconds due;
        long sequence;
        std::function<void()> fire;
        bool cancelled = false;
    };
    struct Handle : TimerHandle
    {
        explicit Handle(std::shared_ptr<Entry> entry)
            : entry(std::move(entry))
        { }
        ~Handle() override { entry->cancelled = true; }
        std::shared_ptr<Entry> entry;
    };

    std::chrono::milliseconds m_now{0};
    long m_sequence = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace ks::testing
