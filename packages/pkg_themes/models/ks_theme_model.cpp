/*
 * Holds the current KSTheme and resolves it to theme data. The constructor maps each of the seven
 * themes to pointers into its singleton's dark and light data. setTheme changes only the key and
 * notifies listeners. light() and dark() look the current key up, so they return the new theme's
 * data as soon as setTheme has run.
 */
#include "pkg_themes/models/ks_theme_model.h"

#include "pkg_themes/themes/theme_default.h"
#include "pkg_themes/themes/theme_grelstad.h"
#include "pkg_themes/themes/theme_kestrane.h"
#include "pkg_themes/themes/theme_korvel.h"
#include "pkg_themes/themes/theme_qd.h"
#include "pkg_themes/themes/theme_ruvo.h"
#include "pkg_themes/themes/theme_tarv.h"

namespace ks
{

namespace
{

std::pair<const ThemeData*, const ThemeData*> pairOf(const ITheme& theme)
{
    // The pair is ordered (dark, light): dark() reads .first and light() reads .second, so
    // swapping the order here would swap the brightnesses everywhere.
    return {&theme.dark(), &theme.light()};
}

} // namespace

KSThemeModel::KSThemeModel(QObject* parent)
    : KSChangeNotifier(parent)
{
    m_themes[KSTheme::Default] = pairOf(ThemeDefault::instance());
    m_themes[KSTheme::Korvel] = pairOf(ThemeKorvel::instance());
    m_themes[KSTheme::QD] = pairOf(ThemeQD::instance());
    m_themes[KSTheme::Ruvo] = pairOf(ThemeRuvo::instance());
    m_themes[KSTheme::Kestrane] = pairOf(ThemeKestrane::instance());
    m_themes[KSTheme::Grelstad] = pairOf(ThemeGrelstad::instance());
    m_themes[KSTheme::Tarv] = pairOf(ThemeTarv::instance());
}

void KSThemeModel::setTheme(KSTheme value)
{
    if (value == m_theme)
        return;
    m_theme = value;
    notifyListeners();
}

const ThemeData& KSThemeModel::light() const
{
    return *m_themes.at(m_theme).second;
}

const ThemeData& KSThemeModel::dark() const
{
    return *m_themes.at(m_theme).first;
}

} // namespace ks
