/*
 * Connects the session texts to the localisation system. A delegate reports support by language
 * code and loads a new text object through lookupTesselText. TesselText::of and ofOrEnglish fetch
 * the texts for a QObject's scope, the latter with English as fallback. The delegate is a single
 * shared instance created on first use.
 */
#include "tessel_desktop/l10n/tessel_text.h"

#include "tessel_desktop/l10n/tessel_text_en.h"
#include "tessel_desktop/l10n/tessel_text_nl.h"

#include "ks_platform_qt/localizations.h"

#include "ks_platform/exception.h"

namespace ks
{
namespace
{

// The delegate of the session texts: English and Dutch by the language code alone. The texts are
// ready at once and never need loading again.
class TesselTextDelegate final : public LocalizationsDelegate
{
public:
    // Names TesselText as the text type this delegate serves.
    std::type_index type() const override { return typeid(TesselText); }

    bool isSupported(const QLocale& locale) const override
    {
        // Only the language counts, so "nl_BE" and "en_US" are accepted alike.
        const QString language = languageCode(locale);
        return language == QLatin1String("en") || language == QLatin1String("nl");
    }

    // Each load builds a new text object; the objects hold no state.
    std::shared_ptr<const void> load(const QLocale& locale) const override { return lookupTesselText(locale); }
};

} // namespace

std::shared_ptr<const TesselText> TesselText::of(const QObject* context)
{
    return Localizations::of<TesselText>(context);
}

std::shared_ptr<const TesselText> TesselText::ofOrEnglish(const QObject* context)
{
    return Localizations::ofOr<TesselText, TesselTextEn>(context);
}

std::shared_ptr<const LocalizationsDelegate> TesselText::delegate()
{
    // A function-local static, built once on the first call; C++ makes that first initialisation
    // thread-safe.
    static const auto instance = std::make_shared<const TesselTextDelegate>();
    return instance;
}

std::shared_ptr<const TesselText> lookupTesselText(const QLocale& locale)
{
    const QString language = LocalizationsDelegate::languageCode(locale);
    // Checks the same two languages as isSupported, so the exception below is reached only for
    // locales the delegate turns away.
    if (language == QLatin1String("en"))
        return std::make_shared<const TesselTextEn>();
    if (language == QLatin1String("nl"))
        return std::make_shared<const TesselTextNl>();
    throw Exception("TesselText.delegate failed to load unsupported locale \"" + locale.name().toStdString()
                    + "\". This is likely an issue with the localizations generation tool. Please file an issue "
                      "with a reproducible sample application and the configuration of the text generator that was "
                      "used.");
}

} // namespace ks
