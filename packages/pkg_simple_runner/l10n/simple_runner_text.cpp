#include "pkg_simple_runner/l10n/simple_runner_text.h"

#include "pkg_simple_runner/l10n/simple_runner_text_en.h"
#include "pkg_simple_runner/l10n/simple_runner_text_nl.h"

#include "ks_platform_qt/localizations.h"

namespace ks
{

std::shared_ptr<const SimpleRunnerText> SimpleRunnerText::of(const QObject* context)
{
    return Localizations::of<SimpleRunnerText>(context);
}

std::shared_ptr<const SimpleRunnerText> SimpleRunnerText::ofOrEnglish(const QObject* context)
{
    return Localizations::ofOr<SimpleRunnerText, SimpleRunnerTextEn>(context);
}

std::shared_ptr<const LocalizationsDelegate> SimpleRunnerText::delegate()
{
    static const auto instance = std::make_shared<const TextsDelegate<SimpleRunnerText>>(
        std::vector<std::pair<QString, TextsDelegate<SimpleRunnerText>::Factory>>{
            {QStringLiteral("en"), [] { return std::make_shared<const SimpleRunnerTextEn>(); }},
            {QStringLiteral("nl"), [] { return std::make_shared<const SimpleRunnerTextNl>(); }},
        });
    return instance;
}

} // namespace ks
