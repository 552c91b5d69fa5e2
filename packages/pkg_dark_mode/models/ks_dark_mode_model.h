#pragma once

#include "pkg_state_management/ks_change_notifier.h"
#include "pkg_themes/enums/theme_mode.h"

#include <exception>
#include <functional>

namespace ks
{

// Light or dark mode of the window, remembered across runs in the preference "theme.mode"
// ("light" or "dark"). Starts light; load() applies the stored mode once after creation; from then
// on the toggle button flips it. User-interface thread.
class KSDarkModeModel : public KSChangeNotifier
{
    Q_OBJECT

public:
    static constexpr const char* kPreferenceKey = "theme.mode";

    explicit KSDarkModeModel(QObject* parent = nullptr);

    ThemeMode mode() const { return m_mode; }

    // Reads the stored mode and, after the current step (nobody needs to wait for it), toggles
    // when it differs from the mode at that moment. Nothing stored changes nothing. A stored text
    // that names no mode ends in an ArgumentError: handed to `done` when given, else to the
    // user-interface thread's uncaught-error report; the mode stays as it is. `done` is called
    // with null once the stored mode has been applied.
    void load(std::function<void(std::exception_ptr)> done = {});

    // Dark from light, light from dark or system; stores the new mode's name under "theme.mode"
    // and notifies. A failed write is reported as an uncaught error and changes nothing here.
    void toggleMode();

private:
    ThemeMode m_mode = ThemeMode::light;
};

} // namespace ks
