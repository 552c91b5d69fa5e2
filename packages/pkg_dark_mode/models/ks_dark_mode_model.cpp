#include "pkg_dark_mode/models/ks_dark_mode_model.h"

#include "pkg_core_ui/preferences/ks_preferences.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"
#include "ks_platform/microtasks.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

namespace ks
{

namespace
{

// The mode a stored value names; none, logged, for one that names none.
std::optional<ThemeMode> storedMode(const QVariant& stored)
{
    // A value the program did not write (edited by hand, another version's) is one the window can
    // do without: it keeps its mode, and the value stays as it is until the next toggle.
    std::string why;
    if (stored.typeId() != QMetaType::QString) {
        why = std::string("it is not a text but a ") + stored.typeName();
    } else {
        try {
            return themeModeByName(stored.toString().toStdString());
        } catch (const Exception& error) {
            why = error.message();
        }
    }
    Logger::get("KSDarkModeModel")
        .warning(std::string("The stored \"") + KSDarkModeModel::kPreferenceKey + "\" is not used: " + why);
    return std::nullopt;
}

} // namespace

KSDarkModeModel::KSDarkModeModel(QObject* parent)
    : KSChangeNotifier(parent)
{ }

void KSDarkModeModel::load(std::function<void()> done)
{
    // Read now, applied after the current step: it is compared with the mode at that moment, so a
    // toggle pressed in between is flipped back when the stored mode differs from it.
    const std::optional<QVariant> stored = KSPreferences::get(QString::fromLatin1(kPreferenceKey));
    Microtasks::post([self = QPointer<KSDarkModeModel>(this), stored, done = std::move(done)] {
        if (self && stored) {
            if (const auto mode = storedMode(*stored); mode && *mode != self->m_mode)
                self->toggleMode();
        }
        if (done)
            done();
    });
}

void KSDarkModeModel::toggleMode()
{
    m_mode = m_mode == ThemeMode::light ? ThemeMode::dark : ThemeMode::light;
    // Not waited for: the window changes now, whatever the size of the file (the start's toggle to
    // the stored mode comes before the window's first paint).
    KSPreferences::setInBackground(QString::fromLatin1(kPreferenceKey), QString::fromStdString(nameOf(m_mode)));
    notifyListeners();
}

} // namespace ks
