#pragma once

#include "ks_platform/write_file_whole.h"
#include "ks_platform_qt/preference_not_stored.h"

#include <QString>
#include <QVariant>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace ks
{

// The user's persistent key-value preferences: QSettings in the native format of the user
// account, under the application's organisation and application names (set them before the
// first use). Every call opens a fresh handle; QSettings shares the loaded data process-wide, so
// that is cheap and always sees the latest writes.
//
// Tests never reach the user's preferences: the widget-test main switches the store to a file of
// its own with useTestFile().
class PreferenceStore
{
public:
    // A handle on the store (the test file while one is set).
    static std::unique_ptr<QSettings> open();

    // The value stored under `key`, of whatever kind it was stored as, or none. A store that cannot
    // be read (a folder in its place, no permission, malformed content) reads as empty, and says so
    // once per store in a WARNING of the logger "Preferences". The first read of an INI file in a
    // process removes what writes of it that were killed midway left beside it.
    static std::optional<QVariant> value(const QString& key);

    // Stores the text `value` under `key`; fails with a PreferenceNotStored when it cannot. A store
    // kept in an INI file (Linux, the test file) is written by the program itself, not rewritten by
    // QSettings from what it understood of the file: the key's value changes on the line QSettings
    // reads it from (or the key gets a line at the end of its group, or a group at the end of the
    // file), and every other byte stays, comments, spacing, order, line ends and all. Before the new
    // file takes the old one's place (whole, in one step, with its permissions, through a link),
    // QSettings reads it back: it must give the key the new value and every other key the value it
    // had. A file QSettings cannot read whole (damaged), or one the change would not read back as
    // meant, is left as it is. A value the file holds already writes nothing. One write at a time.
    static void setValue(const QString& key, const QString& value);

    // The same on a thread of the pool, for a caller that does not wait for it: nothing of the
    // window waits for the file. A later write of the key, in either way, wins over one that has
    // not started yet. A failure goes to reportUnsaved() on the user-interface thread.
    static void setValueInBackground(const QString& key, const QString& value);

    // Waits until the writes started in the background have ended, at most `limit` when one is
    // given; false when one still runs.
    static bool waitForBackgroundWrites(std::optional<std::chrono::milliseconds> limit = std::nullopt);

    // For a caller whose write failed and whose user keeps the choice for this session only: logs
    // the failure as a WARNING of the logger "Preferences", once per store, since a failure at every
    // later change would tell nothing new; and hands it to the window's sink. User-interface
    // thread.
    static void reportUnsaved(std::exception_ptr failure);

    // What tells the user that a choice was not stored: it gets every failure reported, and one
    // reported while none is set once it is (the last of them). An empty one removes it, and what
    // waits for it.
    using UnsavedSink = std::function<void(const PreferenceNotStored&)>;
    static void setUnsavedSink(UnsavedSink sink);

    // Test mode: from now on every handle reads and writes the INI file `path` instead of the
    // user's store; an empty path returns to the user's store.
    static void useTestFile(const QString& path);
    static QString testFile();

    // Test seam: the system calls of the file's writes (none: the system's own).
    static void useWriteCalls(std::optional<WholeFileCalls> calls);
};

} // namespace ks
