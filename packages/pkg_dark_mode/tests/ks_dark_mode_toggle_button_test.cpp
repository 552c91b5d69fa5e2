// The header button that flips the mode: its icon, its size and what a click does.

#include "pkg_dark_mode/l10n/pkg_dark_mode_text.h"
#include "pkg_dark_mode/models/ks_dark_mode_model.h"
#include "pkg_dark_mode/widgets/ks_dark_mode_toggle_button.h"

#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_state_management/exceptions/provider_not_found_exception.h"
#include "pkg_state_management/ks_provider.h"

#include "ks_platform/microtasks.h"
#include "ks_platform_qt/localizations.h"
#include "ks_platform_qt/preference_store.h"

#include "ks_testing/temp_home.h"
#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace ks;

namespace
{

class KSDarkModeToggleButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = PreferenceStore::testFile();
        PreferenceStore::useTestFile(QString::fromStdString((dir.path() / "prefs.ini").string()));
        model = std::make_shared<KSDarkModeModel>();
        KSProvider<KSDarkModeModel>([this](QObject*) { return model; }, false).attachTo(&host);
        new QVBoxLayout(&host);
    }
    void TearDown() override
    {
        Microtasks::drain();
        // The toggles' writes, into the folder that goes with the test.
        EXPECT_TRUE(PreferenceStore::waitForBackgroundWrites(std::chrono::seconds(10)));
        PreferenceStore::useTestFile(m_previous);
    }

    KSDarkModeToggleButton* addButton()
    {
        auto* button = new KSDarkModeToggleButton();
        host.layout()->addWidget(button);
        host.show();
        Microtasks::drain();
        return button;
    }

    ks::testing::TempDir dir;
    QWidget host;
    std::shared_ptr<KSDarkModeModel> model;

private:
    QString m_previous;
};

} // namespace

TEST_F(KSDarkModeToggleButtonTest, AMoonWhileLightASunWhileDark)
{
    KSDarkModeToggleButton* button = addButton();
    EXPECT_EQ(button->icon()->icon(), KSIcons::darkMode);
    EXPECT_EQ(button->icon()->effectiveSize(), 24.0);
    // 24 high; the icon plus 12 on its right.
    EXPECT_EQ(button->size(), 24.0);
    EXPECT_EQ(button->width(), 36);
    EXPECT_EQ(button->height(), 24);
    EXPECT_EQ(button->icon()->geometry(), QRect(0, 0, 24, 24));

    model->toggleMode();
    Microtasks::drain();
    EXPECT_EQ(button->icon()->icon(), KSIcons::lightMode);
}

TEST_F(KSDarkModeToggleButtonTest, AClickOrTheSpaceKeyToggles)
{
    KSDarkModeToggleButton* button = addButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    Microtasks::drain();
    EXPECT_EQ(model->mode(), ThemeMode::dark);
    EXPECT_EQ(button->icon()->icon(), KSIcons::lightMode);

    QTest::keyClick(button, Qt::Key_Space);
    Microtasks::drain();
    EXPECT_EQ(model->mode(), ThemeMode::light);
    EXPECT_EQ(button->icon()->icon(), KSIcons::darkMode);

    // A press that ends outside the button does nothing.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 5));
    Microtasks::drain();
    EXPECT_EQ(model->mode(), ThemeMode::light);
}

// To screen readers a check box, checked while the window is dark: Qt's Linux bridge tells a reader
// that a push button is checkable no more than that its state changed, and readers speak the new
// state of a check box ("checked", "not checked"), not of a push button. Each change is told once,
// however it was made.
TEST_F(KSDarkModeToggleButtonTest, ScreenReadersKnowItAsACheckBoxAndHearEachChange)
{
    ks::testing::ScreenReaderEvents heard;
    KSDarkModeToggleButton* button = addButton();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(iface->text(QAccessible::Name), "Dark mode");
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    const std::vector<std::pair<const char*, std::function<void()>>> presses{
        {"the reader's Toggle",
         [button] {
             QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
                 QAccessibleActionInterface::toggleAction());
         }},
        {"Space", [button] { QTest::keyClick(button, Qt::Key_Space); }},
        {"a click", [button] { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); }},
    };
    bool dark = false;
    for (const auto& [how, press] : presses) {
        SCOPED_TRACE(how);
        const long before = heard.checkedChanges("Dark mode");
        press();
        Microtasks::drain();
        dark = !dark;
        EXPECT_EQ(model->mode() == ThemeMode::dark, dark);
        EXPECT_EQ(bool(QAccessible::queryAccessibleInterface(button)->state().checked), dark);
        EXPECT_EQ(heard.checkedChanges("Dark mode"), before + 1);
    }
}

TEST_F(KSDarkModeToggleButtonTest, TheIconTakesTheAmbientIconColour)
{
    KSIconTheme::set(&host, KSIconThemeData{QColor(0x1A, 0x25, 0x5E), std::nullopt});
    KSDarkModeToggleButton* button = addButton();
    EXPECT_EQ(button->icon()->effectiveColor(), QColor(0x1A, 0x25, 0x5E));
}

// Screen readers hear the button's name in the window's language; outside any scope in English.
TEST_F(KSDarkModeToggleButtonTest, ItsNameFollowsTheLanguage)
{
    auto* scope = new Localizations(&host, QLocale("nl_NL"), {PkgDarkModeText::delegate()});
    KSDarkModeToggleButton* button = addButton();
    EXPECT_EQ(button->accessibleName(), "Donkere modus");
    scope->setLocale(QLocale("en_US"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->accessibleName() == "Dark mode"; }, 5000))
        << button->accessibleName().toStdString();
    EXPECT_EQ(KSDarkModeToggleButton().accessibleName(), "Dark mode");
    EXPECT_EQ(lookupPkgDarkModeText(QLocale("nl_BE"))->darkMode(), "Donkere modus");
    EXPECT_FALSE(PkgDarkModeText::delegate()->isSupported(QLocale("de_DE")));
}

TEST(KSDarkModeToggleButton, WithoutAProvidedModelItFailsAtItsFirstPolish)
{
    ks::testing::UncaughtCapture uncaught;
    QWidget lonely;
    new KSDarkModeToggleButton(24, QMarginsF(0, 0, 12, 0), &lonely);
    lonely.show();
    Microtasks::drain();
    ASSERT_FALSE(uncaught.messages().empty());
    EXPECT_EQ(uncaught.messages().front(), "Provider not found: KSDarkModeModel");
}
