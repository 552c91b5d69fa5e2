/*
 * Picks the dark-mode package's texts by language: one shared delegate maps "en" and "nl" to
 * factories of the English and Dutch texts, and the scope lookups, the delegate accessor and the
 * lookup by locale all go through it.
 */
#include "pkg_dark_mode/l10n/pkg_dark_mode_text.h"

#include "pkg_dark_mode/l10n/pkg_dark_mode_text_en.h"
#include "pkg_dark_mode/l10n/pkg_dark_mode_text_nl.h"

#include "ks_platform_qt/localizations.h"

namespace ks
{
namespace
{

using Delegate = TextsDelegate<PkgDarkModeText>;

const std::shared_ptr<const Delegate>& textsDelegate()
{
    // A function-local static, built on the first call and then the same delegate for every
    // caller, so delegate() and lookupPkgDarkModeText share it.
    static const auto instance = std::make_shared<const Delegate>(
        std::vector<std::pair<QString, Delegate::Factory>>{
            {QStringLiteral("en"), [] { return std::make_shared<const PkgDarkModeTextEn>(); }},
            {QStringLiteral("nl"), [] { return std::make_shared<const PkgDarkModeTextNl>(); }},
        },
        "Please report this problem together with the configuration of the localisation generator.");
    return instance;
}

} // namespace

std::shared_ptr<const PkgDarkModeText> PkgDarkModeText::of(const QObject* context)
{
    return Localizations::of<PkgDarkModeText>(context);
}

std::shared_ptr<const PkgDarkModeText> PkgDarkModeText::ofOrEnglish(const QObject* context)
{
    return Localizations::ofOr<PkgDarkModeText, PkgDarkModeTextEn>(context);
}

std::shared_ptr<const LocalizationsDelegate> PkgDarkModeText::delegate()
{
    return textsDelegate();
}

std::shared_ptr<const PkgDarkModeText> lookupPkgDarkModeText(const QLocale& locale)
{
    return textsDelegate()->loadTexts(locale);
}

} // namespace ks
