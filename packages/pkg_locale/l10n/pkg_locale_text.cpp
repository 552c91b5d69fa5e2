/*
 * Builds one shared delegate that maps the language codes "en" and "nl" to factories for their
 * text classes. The static accessors and the lookup function all hand out that same delegate or
 * ask it for texts, so every path offers the same two languages.
 */
#include "pkg_locale/l10n/pkg_locale_text.h"

#include "pkg_locale/l10n/pkg_locale_text_en.h"
#include "pkg_locale/l10n/pkg_locale_text_nl.h"

#include "ks_platform_qt/localizations.h"

namespace ks
{
namespace
{

using Delegate = TextsDelegate<PkgLocaleText>;

const std::shared_ptr<const Delegate>& textsDelegate()
{
    // A function-local static, built on the first call and shared after that. Each factory makes a
    // new text object per call. The last argument is the text handed to the delegate.
    static const auto instance = std::make_shared<const Delegate>(
        std::vector<std::pair<QString, Delegate::Factory>>{
            {QStringLiteral("en"), [] { return std::make_shared<const PkgLocaleTextEn>(); }},
            {QStringLiteral("nl"), [] { return std::make_shared<const PkgLocaleTextNl>(); }},
        },
        "Please report this problem together with the configuration of the localisation generator.");
    return instance;
}

} // namespace

std::shared_ptr<const PkgLocaleText> PkgLocaleText::of(const QObject* context)
{
    return Localizations::of<PkgLocaleText>(context);
}

std::shared_ptr<const PkgLocaleText> PkgLocaleText::ofOrEnglish(const QObject* context)
{
    return Localizations::ofOr<PkgLocaleText, PkgLocaleTextEn>(context);
}

std::shared_ptr<const LocalizationsDelegate> PkgLocaleText::delegate()
{
    return textsDelegate();
}

std::shared_ptr<const PkgLocaleText> lookupPkgLocaleText(const QLocale& locale)
{
    // Uses the same delegate as delegate(), so a locale in neither language fails here too.
    return textsDelegate()->loadTexts(locale);
}

} // namespace ks
