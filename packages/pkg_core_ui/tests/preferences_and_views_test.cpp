/*
 * Tests three things. KSPreferences reads and writes the INI file that PreferenceStore is pointed
 * at for each test. navigatorKey reads null once the navigator it was set to is destroyed, and
 * provider lookups through it climb from the navigator to providers above it. KSStatefulWidgetView
 * hands out the controller it was built with as its state, and that controller's widget as the
 * screen.
 */
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/preferences/ks_preferences.h"
#include "pkg_core_ui/wv/ks_stateful_widget_view.h"

#include "pkg_core/exceptions/type_error.h"
#include "pkg_state_management/ks_provider.h"

#include "ks_platform_qt/preference_store.h"

#include "ks_testing/temp_home.h"

#include <QSettings>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using ks::KSPreferences;

namespace
{

// Each test gets a preference file of its own.
class KSPreferencesTest : public ::testing::Test
{
protected:
    // Saves the store's current test file before pointing it at this test's own file, so that
    // TearDown can put the earlier one back.
    void SetUp() override
    {
        m_previous = ks::PreferenceStore::testFile();
        ks::PreferenceStore::useTestFile(file());
    }
    void TearDown() override { ks::PreferenceStore::useTestFile(m_previous); }

    // The same path is opened with QSettings in the tests to see what lands on disk, apart from
    // KSPreferences.
    QString file() const { return QString::fromStdString((dir.path() / "prefs.ini").string()); }

    ks::testing::TempDir dir;

private:
    QString m_previous;
};

// What the provider hands out. The sender "noreply" is the mark that the lookup reached the
// provider on the root.
struct FeedbackData
{
    std::string sender;
};

} // namespace

TEST_F(KSPreferencesTest, StoresTextsThatOutliveTheProcess)
{
    // A fresh file holds neither key, so both lookups answer nullopt rather than an empty value.
    EXPECT_EQ(KSPreferences::getString("userlocale"), std::nullopt);
    EXPECT_EQ(KSPreferences::get("theme.mode"), std::nullopt);

    KSPreferences::set("theme.mode", "dark");
    KSPreferences::set("userlocale", "nl_NL");
    EXPECT_EQ(KSPreferences::get("theme.mode"), QVariant(QStringLiteral("dark")));
    EXPECT_EQ(KSPreferences::getString("userlocale"), QStringLiteral("nl_NL"));

    // What a restarted application reads: the file itself.
    QSettings restarted(file(), QSettings::IniFormat);
    EXPECT_EQ(restarted.value("theme.mode").toString(), "dark");
}

TEST_F(KSPreferencesTest, GetStringOfAValueThatIsNotATextFails)
{
    // A list, as another program (or the user) may have stored it.
    QSettings(file(), QSettings::IniFormat).setValue("theme.mode", QStringList{"dark", "light"});
    // get only reports that a value is present. getString is the call that insists on a text, and
    // it throws when the stored value is a list.
    EXPECT_TRUE(KSPreferences::get("theme.mode").has_value());
    EXPECT_THROW(KSPreferences::getString("theme.mode"), ks::TypeError);
}

TEST(NavigatorKey, LookupsThroughItFindNothingUntilTheNavigatorExists)
{
    // The test relies on the key being unset when it starts; the lookup through a null key finds
    // nothing.
    ASSERT_TRUE(ks::navigatorKey.isNull());
    EXPECT_EQ(ks::KSProvider<FeedbackData>::maybeOf(ks::navigatorKey), nullptr);

    QWidget root;
    // The provider sits on the root. The navigator is made a child of the root below, so a lookup
    // from the navigator climbs up to it.
    ks::KSProvider<FeedbackData>([](QObject*) { return std::make_shared<FeedbackData>(FeedbackData{"noreply"}); },
                                 false)
        .attachTo(&root);
    {
        // Scoped, so that the navigator is destroyed at the closing brace and the checks after it
        // see the key cleared.
        QStackedWidget navigator(&root);
        ks::navigatorKey = &navigator;
        const auto found = ks::KSProvider<FeedbackData>::maybeOf(ks::navigatorKey);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->sender, "noreply");
    }
    EXPECT_TRUE(ks::navigatorKey.isNull()); // gone with the navigator
    EXPECT_EQ(ks::KSProvider<FeedbackData>::maybeOf(ks::navigatorKey), nullptr);
}

namespace
{

// A screen split into controller and view: the view reads its configuration through the controller.
class Runner;

class RunnerController : public QObject
{
public:
    explicit RunnerController(Runner& runner)
        : m_runner(runner)
    { }
    Runner& widget() const { return m_runner; }

private:
    Runner& m_runner;
};

// m_controller is initialised before the constructor body runs. The view made in the body is
// therefore given a controller that is already built.
class Runner : public QWidget
{
public:
    explicit Runner(bool busy)
        : m_busy(busy)
    {
        new QVBoxLayout(this);
        layout()->addWidget(new ks::KSStatefulWidgetView<RunnerController>(m_controller, this));
    }
    bool busy() const { return m_busy; }
    RunnerController& controller() { return m_controller; }

private:
    bool m_busy;
    // Initialised with *this, the Runner being built. It only stores the reference; it must not
    // call into the Runner's members here.
    RunnerController m_controller{*this};
};

} // namespace

TEST(KSStatefulWidgetView, ReadsTheScreensConfigurationThroughItsState)
{
    Runner runner(true);
    // findChild searches recursively by default, so it finds the view even though the layout holds
    // it.
    auto* view = runner.findChild<ks::KSStatefulWidgetView<RunnerController>*>();
    ASSERT_NE(view, nullptr);
    // The addresses are compared, which shows that the view keeps a reference to the controller
    // rather than a copy.
    EXPECT_EQ(&view->state(), &runner.controller());
    EXPECT_TRUE(view->widget().busy());
}
