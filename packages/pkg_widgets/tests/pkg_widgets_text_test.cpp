#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include "ks_platform/exception.h"
#include "ks_platform_qt/localizations.h"

#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ks;

namespace
{
const QString kTitle = "KORVEL - shop duplicates (Tessel 3.0)";
}

TEST(PkgWidgetsText, AboutInEnglishAndDutch)
{
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "About KORVEL - shop duplicates (Tessel 3.0)"},
        {"en_GB", "About KORVEL - shop duplicates (Tessel 3.0)"},
        {"nl_NL", "Over KORVEL - shop duplicates (Tessel 3.0)"},
        {"nl_BE", "Over KORVEL - shop duplicates (Tessel 3.0)"},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(lookupPkgWidgetsText(QLocale(locale))->about(kTitle), expected) << locale;
}

TEST(PkgWidgetsText, TheDelegateSupportsEnglishAndDutchOnly)
{
    const auto delegate = PkgWidgetsText::delegate();
    EXPECT_TRUE(delegate->isSupported(QLocale("en_US")));
    EXPECT_TRUE(delegate->isSupported(QLocale("nl_NL")));
    EXPECT_FALSE(delegate->isSupported(QLocale("de_DE")));
    try {
        lookupPkgWidgetsText(QLocale("de_DE"));
        FAIL() << "expected a failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(),
                  "PkgWidgetsText.delegate failed to load unsupported locale \"de_DE\". Please report this problem "
                  "together with the configuration of the localisation generator.");
    }
}

TEST(PkgWidgetsText, OfReadsTheNearestScopeAndFailsWithoutOne)
{
    QWidget root;
    auto* child = new QWidget(&root);
    EXPECT_THROW(PkgWidgetsText::of(child), Exception);
    new Localizations(&root, QLocale("nl_NL"), {PkgWidgetsText::delegate()});
    EXPECT_EQ(PkgWidgetsText::of(child)->about("X"), "Over X");
}
