#pragma once

#include "pkg_state_management/ks_change_notifier.h"
#include "pkg_themes/enums/ks_theme.h"
#include "pkg_themes/vo/theme_data.h"

#include <map>
#include <utility>

namespace ks
{

// The current theme of the window: one object for the whole process, registered in the service
// locator and provided in the frame's tree, so a switch through the locator (the session's user
// model, after login) is what the window shows. Starts on the maker's theme, Kestrane.
class KSThemeModel : public KSChangeNotifier
{
    Q_OBJECT

public:
    // Creates the seven theme instances if they do not exist yet.
    explicit KSThemeModel(QObject* parent = nullptr);

    KSTheme theme() const { return m_theme; }
    // Stores a different theme and notifies (deferred); the same theme changes nothing.
    void setTheme(KSTheme value);

    // The light and dark theme data of the current theme.
    const ThemeData& light() const;
    const ThemeData& dark() const;

private:
    // Per theme: (dark, light), never changed.
    std::map<KSTheme, std::pair<const ThemeData*, const ThemeData*>> m_themes;
    KSTheme m_theme = KSTheme::Kestrane;
};

} // namespace ks
