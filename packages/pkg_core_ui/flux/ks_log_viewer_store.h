#pragma once

#include "pkg_core_ui/flux/ks_log_viewer_actions.h"
#include "pkg_core_ui/vo/ks_log_info.h"

#include "pkg_flux/ks_store.h"
#include "pkg_rate_limit/timer_factory.h"

#include <filesystem>
#include <limits>
#include <vector>

namespace ks
{

// The log of a run: the entries in the order they were added. They change only through the
// actions, each handled in a microtask after the step that called it, so an entry is in the log
// only once that step has ended. Changes are announced on the store's change stream through a
// KSThrottler. User-interface thread only.
class KSLogViewerStore : public KSStore
{
public:
    explicit KSLogViewerStore(TimerFactory timers = qtTimerFactory());

    KSLogViewerActions& actions() { return m_actions; }

    bool isEmpty() const { return m_entries.empty(); }
    bool hasErrors() const;
    bool hasWarnings() const;
    std::vector<KSLogInfo> errors() const;
    std::vector<KSLogInfo> warnings() const;

    // The last `max` entries (cut to a whole number towards zero), oldest first; all of them when
    // `max` is infinite or larger than the log. A negative (or NaN) `max` fails with a RangeError.
    std::vector<KSLogInfo> fetchAll(double max = std::numeric_limits<double>::infinity()) const;

    // Writes the report: every entry's text form followed by a line feed, UTF-8, nothing else.
    // The file is replaced whole or not at all, before this returns; a failure throws a
    // ks::Exception that names the file and the reason, and leaves the file as it was.
    void writeToFile(const std::filesystem::path& file) const;

private:
    void doAdd(const KSLogInfo& entry);
    void doClear();

    std::vector<KSLogInfo> m_entries;
    KSLogViewerActions m_actions;
};

} // namespace ks
