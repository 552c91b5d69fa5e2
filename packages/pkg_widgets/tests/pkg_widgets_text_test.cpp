/*
 * Tests for PkgWidgetsText, the package's localised strings in English and Dutch. Strings are
 * looked up per QLocale through lookupPkgWidgetsText, or per widget through of and ofOrEnglish,
 * which read the nearest Localizations object above the widget. Unsupported locales and missing
 * scopes fail with a ks Exception.
 */
#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include "ks_platform/exception.h"
#include "ks_platform_qt/localizations.h"

#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

#include <tuple>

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
    // Both region variants of each language give the same text, with the title placed after the
    // translated word.
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(lookupPkgWidgetsText(QLocale(locale))->about(kTitle), expected) << locale;
}

TEST(PkgWidgetsText, NamesForScreenReadersInEnglishAndDutch)
{
    using Text = QString (PkgWidgetsText::*)() const;
    // Each case holds a pointer to a member function and its expected English and Dutch results,
    // so one loop checks every screen-reader name.
    const std::tuple<Text, const char*, const char*> cases[] = {
        {&PkgWidgetsText::log, "Log", "Logboek"},
        {&PkgWidgetsText::logError, "Error", "Fout"},
        {&PkgWidgetsText::logWarning, "Warning", "Waarschuwing"},
        {&PkgWidgetsText::close, "Close", "Sluiten"},
        {&PkgWidgetsText::licences, "Licences", "Licenties"},
        {&PkgWidgetsText::licenceTexts, "Licence texts", "Licentieteksten"},
        {&PkgWidgetsText::licenceTextsShown, "Licence texts shown", "Licentieteksten getoond"},
        {&PkgWidgetsText::licenceTextsHidden, "Licence texts hidden", "Licentieteksten verborgen"},
    };
    for (const auto& [text, english, dutch] : cases) {
        EXPECT_EQ((*lookupPkgWidgetsText(QLocale("en_US")).*text)(), english);
        EXPECT_EQ((*lookupPkgWidgetsText(QLocale("nl_NL")).*text)(), dutch);
    }
}

TEST(PkgWidgetsText, TheDelegateSupportsEnglishAndDutchOnly)
{
    const auto delegate = PkgWidgetsText::delegate();
    EXPECT_TRUE(delegate->isSupported(QLocale("en_US")));
    EXPECT_TRUE(delegate->isSupported(QLocale("nl_NL")));
    EXPECT_FALSE(delegate->isSupported(QLocale("de_DE")));
    // The lookup fails for an unsupported locale with an Exception whose message names the
    // delegate and the locale.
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
    // The widget has no Localizations ancestor yet, so of throws while ofOrEnglish falls back to
    // English.
    EXPECT_THROW(PkgWidgetsText::of(child), Exception);
    EXPECT_EQ(PkgWidgetsText::ofOrEnglish(child)->log(), "Log");
    // A Localizations object attached to root with a Dutch locale makes both functions resolve
    // Dutch for the child.
    new Localizations(&root, QLocale("nl_NL"), {PkgWidgetsText::delegate()});
    EXPECT_EQ(PkgWidgetsText::of(child)->about("X"), "Over X");
    EXPECT_EQ(PkgWidgetsText::ofOrEnglish(child)->log(), "Logboek");
}
