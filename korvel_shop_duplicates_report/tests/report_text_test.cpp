/*
 * Checks how the duplicates report finds its texts. Any Dutch or English locale, whatever its
 * region, gets the texts of its language, both by direct lookup and through the delegate's load.
 * Any other language is refused with an error. of() takes the texts from the nearest Localizations
 * scope above an object and follows a change of that scope's locale.
 */
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_en.h"
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_nl.h"

#include "ks_platform_qt/localizations.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QObject>

using korvel::KorvelShopDuplicatesReportText;

TEST(KorvelShopDuplicatesReportText, TheLanguageAloneChoosesTheTexts)
{
    // Each locale name is paired with the validate text it must give; nl_BE and en_GB give the
    // same text as bare nl and en, so the region never changes the choice.
    const std::pair<const char*, const char*> cases[] = {
        {"nl_NL", "Valideren"}, {"nl_BE", "Valideren"}, {"nl", "Valideren"},
        {"en_US", "Validate"},  {"en_GB", "Validate"},  {"en", "Validate"},
    };
    const auto delegate = KorvelShopDuplicatesReportText::delegate();
    for (const auto& [name, validate] : cases) {
        const QLocale locale(QString::fromLatin1(name));
        EXPECT_TRUE(delegate->isSupported(locale)) << name;
        EXPECT_EQ(korvel::lookupKorvelShopDuplicatesReportText(locale)->validate(), QString::fromLatin1(validate))
            << name;
        // load hands back a pointer to a base type, so it is cast to the text type to read
        // validate().
        const auto loaded = std::static_pointer_cast<const KorvelShopDuplicatesReportText>(delegate->load(locale));
        EXPECT_EQ(loaded->validate(), QString::fromLatin1(validate)) << name;
    }

    // Each load makes a new object.
    const QLocale dutch(QStringLiteral("nl_NL"));
    // Two lookups of the same locale compare unequal as pointers, so no object is cached and
    // handed out again.
    EXPECT_NE(korvel::lookupKorvelShopDuplicatesReportText(dutch), korvel::lookupKorvelShopDuplicatesReportText(dutch));
}

TEST(KorvelShopDuplicatesReportText, AnotherLanguageIsNotSupported)
{
    const QLocale german(QStringLiteral("de_DE"));
    EXPECT_FALSE(KorvelShopDuplicatesReportText::delegate()->isSupported(german));
    try {
        korvel::lookupKorvelShopDuplicatesReportText(german);
        FAIL() << "German texts were loaded";
    } catch (const std::exception& error) {
        // Only the start of the message is compared; whatever follows it may vary.
        EXPECT_TRUE(std::string(error.what())
                        .starts_with("KorvelShopDuplicatesReportText.delegate failed to load unsupported locale "
                                     "\"de_DE\". This is likely an "
                                     "issue with the localizations generation tool. "))
            << error.what();
    }
    EXPECT_ANY_THROW(KorvelShopDuplicatesReportText::delegate()->load(german));
}

TEST(KorvelShopDuplicatesReportText, OfGivesTheTextsOfTheScopeAboveAView)
{
    QObject root;
    QObject view(&root);
    // The scope is attached to root, which is also view's parent, so of(&view) finds it by looking
    // above view; setLocale on that one scope then changes what the same call returns.
    auto* scope
        = new ks::Localizations(&root, QLocale(QStringLiteral("nl_NL")), {KorvelShopDuplicatesReportText::delegate()});
    EXPECT_EQ(KorvelShopDuplicatesReportText::of(&view)->validate(), "Valideren");
    scope->setLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(KorvelShopDuplicatesReportText::of(&view)->validate(), "Validate");

    QObject outside;
    // Nothing above outside holds a scope, so of() has no texts to give and throws.
    EXPECT_ANY_THROW(KorvelShopDuplicatesReportText::of(&outside));
}
