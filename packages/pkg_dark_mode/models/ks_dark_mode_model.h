#pragma once

#include "pkg_state_management/ks_change_notifier.h"
#include "pkg_themes/enums/theme_mode.h"

#include <functional>

namespace ks
{

// Light or dark mode of the window, remembered across runs in the preference "theme.mode"
// ("light" or "dark"). Starts light; load() applies the stored mode once after creation; from then
// on the toggle button flips it. Every change is stored at once. User-interface thread.
class KSDarkModeModel : public KSChangeNotifier
{
    Q_OBJECT

public:
    static constexpr const char* kPreferenceKey = "theme.mode";

    explicit KSDarkModeModel(QObject* parent = nullptr);

    ThemeMode mode() const { return m_mode; }

    // Reads the stored mode and, after the current step (nobody needs to wait for it), toggles when
    // the mode of that name differs from the mode at that moment: a stored "dark" or "system" gives
    // dark and stores "dark", and a stored "light" flips a window toggled to dark meanwhile back.
    // Nothing stored changes nothing; nor does a stored value that is not a text naming a mode,
    // which is logged (a WARNING of the logger "KSDarkModeModel") and left as it is. `done` is
    // called once the stored mode has been applied.
    void load(std::function<void()> done = {});

    // Dark from light, light from dark or system; stores the new mode's name under "theme.mode"
    // without waiting for the write, and notifies. A failed write changes nothing here: the mode
    // holds for this session, and the failure goes to PreferenceStore::reportUnsaved.
    void toggleMode();

private:
    ThemeMode m_mode = ThemeMode::light;
};

} // namespace ks
