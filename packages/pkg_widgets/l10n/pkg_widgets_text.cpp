/*
 * Ties the widget kit's texts to the localisation machinery: one shared delegate, built on first
 * use, maps the language codes "en" and "nl" to factories of the English and Dutch texts, and
 * every entry point below goes through it or through Localizations.
 */
#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include "pkg_widgets/l10n/pkg_widgets_text_en.h"
#include "pkg_widgets/l10n/pkg_widgets_text_nl.h"

#include "ks_platform_qt/localizations.h"

namespace ks
{
namespace
{

using Delegate = TextsDelegate<PkgWidgetsText>;

const std::shared_ptr<const Delegate>& textsDelegate()
{
    // A function-local static, made once on the first call, so delegate() and every lookup share
    // the same delegate and each factory builds a new text object when called.
    static const auto instance = std::make_shared<const Delegate>(
        std::vector<std::pair<QString, Delegate::Factory>>{
            {QStringLiteral("en"), [] { return std::make_shared<const PkgWidgetsTextEn>(); }},
            {QStringLiteral("nl"), [] { return std::make_shared<const PkgWidgetsTextNl>(); }},
        },
        "Please report this problem together with the configuration of the localisation generator.");
    return instance;
}

} // namespace

std::shared_ptr<const PkgWidgetsText> PkgWidgetsText::of(const QObject* context)
{
    return Localizations::of<PkgWidgetsText>(context);
}

std::shared_ptr<const PkgWidgetsText> PkgWidgetsText::ofOrEnglish(const QObject* context)
{
    // PkgWidgetsTextEn is the fallback type handed to Localizations for a context in no scope.
    return Localizations::ofOr<PkgWidgetsText, PkgWidgetsTextEn>(context);
}

std::shared_ptr<const LocalizationsDelegate> PkgWidgetsText::delegate()
{
    return textsDelegate();
}

std::shared_ptr<const PkgWidgetsText> lookupPkgWidgetsText(const QLocale& locale)
{
    return textsDelegate()->loadTexts(locale);
}

} // namespace ks
