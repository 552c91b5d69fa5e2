#include "pkg_dark_mode/models/ks_dark_mode_model.h"

#include "pkg_core_ui/preferences/ks_preferences.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

namespace ks
{

KSDarkModeModel::KSDarkModeModel(QObject* parent)
    : KSChangeNotifier(parent)
{ }

void KSDarkModeModel::load(std::function<void(std::exception_ptr)> done)
{
    // The value is read now and applied after the current step, so a toggle in between is
    // compared with the value read here.
    std::optional<QVariant> stored;
    std::exception_ptr failure;
    try {
        stored = KSPreferences::get(QString::fromLatin1(kPreferenceKey));
    } catch (...) {
        failure = std::current_exception();
    }
    Microtasks::post([self = QPointer<KSDarkModeModel>(this), stored, failure, done = std::move(done)]() mutable {
        if (!failure && self && stored) {
            try {
                const ThemeMode mode = themeModeByName(stored->toString().toStdString());
                if (mode != self->m_mode)
                    self->toggleMode();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (done)
            done(failure);
        else if (failure)
            std::rethrow_exception(failure);
    });
}

void KSDarkModeModel::toggleMode()
{
    m_mode = m_mode == ThemeMode::light ? ThemeMode::dark : ThemeMode::light;
    try {
        KSPreferences::set(QString::fromLatin1(kPreferenceKey), QString::fromStdString(nameOf(m_mode)));
    } catch (...) {
        reportUncaught(std::current_exception());
    }
    notifyListeners();
}

} // namespace ks
