#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace ks
{

// The user's persistent preferences ("theme.mode", "userlocale"), read and written by key in the
// preference store of the user account. Keeps no state: every call opens the store afresh. The
// store is a small local file that Qt keeps cached, so the calls are synchronous; a failure of
// the store is thrown to the caller. User-interface thread.
class KSPreferences
{
public:
    // Stores the text `value` under `key`; returns once it is written.
    static void set(const QString& key, const QString& value);
    // The same for a caller that does not wait for the write: it returns at once, and a failure is
    // reported (PreferenceStore::reportUnsaved). A later write of the key wins over it.
    static void setInBackground(const QString& key, const QString& value);

    // The value under `key`, of whatever kind it was stored as, or none.
    static std::optional<QVariant> get(const QString& key);

    // The text under `key`, or none when nothing is stored; fails with a TypeError when the value
    // stored there is not a text.
    static std::optional<QString> getString(const QString& key);
};

} // namespace ks
