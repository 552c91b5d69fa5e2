#pragma once

#include "pkg_core_ui/flux/ks_log_viewer_actions.h"
#include "pkg_core_ui/vo/ks_log_info.h"

#include "pkg_flux/ks_store.h"
#include "pkg_rate_limit/timer_factory.h"

#include "ks_platform/write_file_whole.h"

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace ks
{

// The log of a run: the entries in the order they were added. They change only through the
// actions, each handled in a microtask after the step that called it, so an entry is in the log
// only once that step has ended. Changes are announced on the store's change stream through a
// KSThrottler. User-interface thread only.
//
// A run can log hundreds of thousands of lines, so the entries are kept packed: their texts side
// by side in large blocks, the id as its 16 bytes. Reading them back as KSLogInfo makes copies;
// a view reads them in place (line()).
class KSLogViewerStore : public KSStore
{
public:
    // One entry as kept, its texts read in place: valid until the store next changes.
    struct Line
    {
        std::string_view time;
        std::string_view message;
        ErrorSeverity severity;
        bool bold;
    };

    explicit KSLogViewerStore(TimerFactory timers = qtTimerFactory());
    ~KSLogViewerStore() override;

    KSLogViewerActions& actions() { return m_actions; }

    bool isEmpty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    // Entry `index`, 0 being the oldest; without copying (line) or as a copy (entry).
    Line line(std::size_t index) const;
    KSLogInfo entry(std::size_t index) const;

    bool hasErrors() const;
    bool hasWarnings() const;
    std::vector<KSLogInfo> errors() const;
    std::vector<KSLogInfo> warnings() const;

    // The last `max` entries (cut to a whole number towards zero), oldest first; all of them when
    // `max` is infinite or larger than the log. A negative (or NaN) `max` fails with a RangeError.
    std::vector<KSLogInfo> fetchAll(double max = std::numeric_limits<double>::infinity()) const;

    // Writes the report: every entry's text form followed by a line feed, UTF-8, nothing else;
    // after the store's own entries those of `following`, which are yet to be added (a run's
    // closing lines, shown once the report is known to be saved). The file is replaced whole or
    // not at all, before this returns; a failure throws a ks::FileWriteException that names the
    // file and the reason, and leaves the file as it was. `calls` are the system's, but in tests;
    // `ownNames` names the files whose abandoned temporaries the write may remove besides the
    // file's own (writeFileWhole).
    void writeToFile(const std::filesystem::path& file,
                     std::span<const KSLogInfo> following = {},
                     const WholeFileCalls& calls = WholeFileCalls::system(),
                     const OwnFileNames& ownNames = {}) const;

private:
    struct Entry
    {
        // id (when not packed), time and message, one after the other in a block.
        const char* text;
        std::uint32_t messageLength;
        std::uint16_t timeLength;
        // 0 when the id is packed into `id`; else the length of its text in front of the time.
        std::uint8_t idLength;
        std::uint8_t severityAndBold;
        std::array<unsigned char, 16> id;
    };

    void doAdd(const KSLogInfo& entry);
    void doClear();
    const char* keep(std::string_view first, std::string_view second, std::string_view third);
    std::vector<KSLogInfo> withSeverity(ErrorSeverity severity) const;

    std::deque<Entry> m_entries;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_freeSize = 0;
    KSLogViewerActions m_actions;
};

} // namespace ks
