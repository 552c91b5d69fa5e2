#pragma once

#include <QString>
#include <QVariant>

#include <exception>
#include <memory>
#include <optional>

class QSettings;

namespace ks
{

// The user's persistent key-value preferences: QSettings in the native format of the user
// account, under the application's organisation and application names (set them before the
// first use). Every call opens a fresh handle; QSettings shares the loaded data process-wide, so
// that is cheap and always sees the latest writes. User-interface thread.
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
    // once per store in a WARNING of the logger "Preferences".
    static std::optional<QVariant> value(const QString& key);

    // Stores `value` under `key` and writes the store out; fails with a ks::Exception naming the
    // key and the reason when the store cannot be written. A store kept in an INI file (Linux, the
    // test file) is written only when that changes no line of it but the key's own (and adds the
    // key's group header where it is new): QSettings rewrites the whole file from what it
    // understood of it, and a file with lines it does not keep (written by hand, by another
    // program, damaged) would lose them. Such a write fails, and the file keeps every byte.
    static void setValue(const QString& key, const QVariant& value);

    // For a caller whose write failed and whose user keeps the choice for this session only: logs
    // the failure as a WARNING of the logger "Preferences", once per store, since a failure at
    // every later change would tell nothing new.
    static void logUnsaved(std::exception_ptr failure);

    // Test mode: from now on every handle reads and writes the INI file `path` instead of the
    // user's store; an empty path returns to the user's store.
    static void useTestFile(const QString& path);
    static QString testFile();
};

} // namespace ks
