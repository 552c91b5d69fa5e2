/*
 * Checks that ks::QtTranslations::use switches the catalogue behind Qt's own widget texts by
 * reading a QLineEdit's standard context menu before and after a switch. It also checks that a
 * locale without a catalogue falls back to English and logs a single warning. Each test ends on
 * en_US so the tests that follow see English.
 */
#include "ks_platform_qt/qt_translations.h"

#include "ks_testing/log_capture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The texts of a text field's context menu, as a user sees them (without mnemonics and shortcuts).
QStringList contextMenuTexts()
{
    QLineEdit field;
    // The menu is not parented to the field, so it is owned here and freed on return.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().remove('&').section('\t', 0, 0);
    }
    return texts;
}

} // namespace

TEST(QtTranslations, QtsOwnTextsFollowTheLanguageAndGoBackToEnglish)
{
    const QStringList english = contextMenuTexts();
    ASSERT_TRUE(english.contains("Undo")) << english.join(", ").toStdString();

    // A false result here points at missing catalogue files on the machine, not at the code.
    ASSERT_TRUE(ks::QtTranslations::use(QLocale("nl_NL"))) << "Qt's catalogues are installed by scripts/setup";
    const QStringList dutch = contextMenuTexts();
    EXPECT_TRUE(dutch.contains("Ongedaan maken")) << dutch.join(", ").toStdString();
    EXPECT_TRUE(dutch.contains("Plakken")) << dutch.join(", ").toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annuleren")) << "standard buttons";

    EXPECT_TRUE(ks::QtTranslations::use(QLocale("en_US")));
    EXPECT_EQ(contextMenuTexts(), english);
}

TEST(QtTranslations, ALanguageWithoutACatalogueKeepsEnglishAndSaysWhere)
{
    ks::testing::LogCapture capture;
    ASSERT_TRUE(ks::QtTranslations::use(QLocale("nl_NL")));
    // Estonian has no catalogue: use returns false and also unloads the Dutch one loaded just
    // before.
    EXPECT_FALSE(ks::QtTranslations::use(QLocale("et_EE")));
    EXPECT_TRUE(contextMenuTexts().contains("Undo")) << "the Dutch catalogue went";
    const std::vector<std::string> lines = capture.lines("QtTranslations");
    ASSERT_EQ(lines.size(), 1u);
    // The warning names the directory searched, which begins with '/'.
    EXPECT_TRUE(lines[0].starts_with("WARNING: No Qt catalogue for et_EE in /")) << lines[0];
    ks::QtTranslations::use(QLocale("en_US"));
}
