/*
 * Checks the texts that lookupPkgLocaleText and PkgLocaleText give. The two language names read
 * the same in every locale, while the picker's name follows the locale. The delegate accepts only
 * English and Dutch locales and rejects others with a fixed message. of() finds texts only under a
 * Localizations scope, and ofOrEnglish falls back to English without one.
 */
#include "pkg_locale/l10n/pkg_locale_text.h"

#include "ks_platform/exception.h"
#include "ks_platform_qt/localizations.h"

#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ks;

TEST(PkgLocaleText, BothLanguagesNameTheLanguagesTheSameWay)
{
    for (const char* locale : {"en_US", "nl_NL", "en_GB", "nl_BE"}) {
        const auto texts = lookupPkgLocaleText(QLocale(locale));
        EXPECT_EQ(texts->dutch(), "Nederlands") << locale;
        EXPECT_EQ(texts->english(), "English") << locale;
    }
}

TEST(PkgLocaleText, ThePickersNameInEachLanguage)
{
    EXPECT_EQ(lookupPkgLocaleText(QLocale("en_US"))->language(), "Language");
    EXPECT_EQ(lookupPkgLocaleText(QLocale("nl_NL"))->language(), "Taal");
    QWidget alone;
    // A widget with no Localizations above it, where of() would throw, so ofOrEnglish gives the
    // English text.
    EXPECT_EQ(PkgLocaleText::ofOrEnglish(&alone)->language(), "Language");
}

TEST(PkgLocaleText, TheDelegateSupportsEnglishAndDutchOnly)
{
    const auto delegate = PkgLocaleText::delegate();
    EXPECT_TRUE(delegate->isSupported(QLocale("en_US")));
    EXPECT_TRUE(delegate->isSupported(QLocale("nl_NL")));
    EXPECT_FALSE(delegate->isSupported(QLocale("de_DE")));
    // Frisian in the Netherlands is rejected: a supported country alone does not make a locale
    // supported.
    EXPECT_FALSE(delegate->isSupported(QLocale("fy_NL")));
    try {
        lookupPkgLocaleText(QLocale("de_DE"));
        FAIL() << "expected a failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(),
                  "PkgLocaleText.delegate failed to load unsupported locale \"de_DE\". Please report this problem "
                  "together with the configuration of the localisation generator.");
    }
}

TEST(PkgLocaleText, OfReadsTheNearestScopeAndFailsWithoutOne)
{
    QWidget root;
    auto* child = new QWidget(&root);
    EXPECT_THROW(PkgLocaleText::of(child), Exception);
    // The scope is set on the root after the child was made, and of() on the child then finds it.
    new Localizations(&root, QLocale("nl_NL"), {PkgLocaleText::delegate()});
    EXPECT_EQ(PkgLocaleText::of(child)->dutch(), "Nederlands");
}
