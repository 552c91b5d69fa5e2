// The dark-mode model: its start, the stored mode it loads, and what toggling stores.

#include "pkg_dark_mode/models/ks_dark_mode_model.h"

#include "pkg_core_ui/preferences/ks_preferences.h"

#include "ks_platform/microtasks.h"
#include "ks_platform_qt/preference_store.h"

#include "ks_testing/log_capture.h"
#include "ks_testing/temp_home.h"
#include "ks_testing/uncaught_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

using namespace ks;

namespace
{

// Each test gets a preference file of its own.
class KSDarkModeModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = PreferenceStore::testFile();
        PreferenceStore::useTestFile(QString::fromStdString((dir.path() / "prefs.ini").string()));
        model.addListener(&context, [this] { ++notified; });
    }
    void TearDown() override
    {
        Microtasks::drain();
        PreferenceStore::useTestFile(m_previous);
    }

    static std::optional<QString> stored() { return KSPreferences::getString("theme.mode"); }

    std::filesystem::path file() const { return dir.path() / "prefs.ini"; }
    void writeFile(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
    std::string fileBytes() const
    {
        std::ifstream in(file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ks::testing::TempDir dir;
    KSDarkModeModel model;
    QObject context;
    int notified = 0;

private:
    QString m_previous;
};

} // namespace

TEST_F(KSDarkModeModelTest, StartsLightAndStaysSoWithNothingStored)
{
    EXPECT_EQ(model.mode(), ThemeMode::light);
    bool loaded = false;
    model.load([&] { loaded = true; });
    EXPECT_FALSE(loaded) << "the stored mode is read after the current step";
    Microtasks::drain();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(model.mode(), ThemeMode::light);
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(notified, 0);
}

TEST_F(KSDarkModeModelTest, ToggleFlipsStoresAndNotifies)
{
    model.toggleMode();
    EXPECT_EQ(model.mode(), ThemeMode::dark);
    EXPECT_EQ(stored(), "dark");
    EXPECT_EQ(notified, 0) << "listeners hear of it after the step";
    Microtasks::drain();
    EXPECT_EQ(notified, 1);

    model.toggleMode();
    EXPECT_EQ(model.mode(), ThemeMode::light);
    EXPECT_EQ(stored(), "light");
    Microtasks::drain();
    EXPECT_EQ(notified, 2);
}

// The load applies the stored mode and writes nothing: the preference file keeps its every byte.
TEST_F(KSDarkModeModelTest, LoadAppliesTheStoredModeAndLeavesTheFileAsItIs)
{
    struct Case
    {
        const char* stored;
        ThemeMode mode;
        int notifications;
    };
    const Case cases[] = {
        {"dark", ThemeMode::dark, 1},
        {"light", ThemeMode::light, 0},
        // A stored "system" differs from light: the mode flips, to dark, and "system" stays stored.
        {"system", ThemeMode::dark, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written by hand, as no write of the program's would be: line ends, a comment-like line and
        // spacing that a rewrite would change.
        const std::string text = std::string("[General]\r\ntheme.mode = ") + c.stored + "\r\n;kept\r\n";
        writeFile(text);
        KSDarkModeModel fresh;
        int heard = 0;
        fresh.addListener(&context, [&] { ++heard; });
        fresh.load();
        EXPECT_EQ(fresh.mode(), ThemeMode::light) << "light until the read completes";
        Microtasks::drain();
        EXPECT_EQ(fresh.mode(), c.mode);
        EXPECT_EQ(heard, c.notifications);
        EXPECT_EQ(fileBytes(), text);
        EXPECT_EQ(stored(), c.stored);
    }
}

// A press of the toggle before the load completes is the user's choice: it is stored, and the mode
// that was read does not turn the window back.
TEST_F(KSDarkModeModelTest, AToggleBeforeTheLoadCompletesStays)
{
    for (const char* storedMode : {"light", "system"}) {
        SCOPED_TRACE(storedMode);
        KSPreferences::set("theme.mode", storedMode);
        KSDarkModeModel fresh;
        int heard = 0;
        fresh.addListener(&context, [&] { ++heard; });
        fresh.load();
        fresh.toggleMode();
        EXPECT_EQ(stored(), "dark");
        Microtasks::drain();
        EXPECT_EQ(fresh.mode(), ThemeMode::dark);
        EXPECT_EQ(stored(), "dark");
        EXPECT_EQ(heard, 1);
    }
}

// A value the program did not write leaves the window light, is logged once, and stays stored as it
// is; nothing of it reaches the uncaught-error report.
TEST_F(KSDarkModeModelTest, AStoredValueThatNamesNoModeIsLoggedAndChangesNothing)
{
    const std::pair<QVariant, std::string> cases[] = {
        {QStringLiteral("purple"), "Invalid argument (name): No enum value with that name: \"purple\""},
        {QStringLiteral(""), "Invalid argument (name): No enum value with that name: \"\""},
        {5, "it is not a text but a int"},
        {QStringList{"dark", "light"}, "it is not a text but a QStringList"},
    };
    for (const auto& [value, why] : cases) {
        SCOPED_TRACE(why);
        PreferenceStore::setValue("theme.mode", value);
        ks::testing::UncaughtCapture uncaught;
        ks::testing::LogCapture log;
        bool loaded = false;
        model.load([&] { loaded = true; });
        Microtasks::drain();
        EXPECT_TRUE(loaded);
        EXPECT_EQ(model.mode(), ThemeMode::light);
        EXPECT_EQ(notified, 0);
        EXPECT_EQ(PreferenceStore::value("theme.mode"), value) << "left as it is";
        EXPECT_TRUE(uncaught.messages().empty()) << ::testing::PrintToString(uncaught.messages());
        EXPECT_EQ(log.lines("KSDarkModeModel"),
                  std::vector<std::string>{"WARNING: The stored \"theme.mode\" is not used: " + why});
    }
}

TEST_F(KSDarkModeModelTest, AFailedWriteIsLoggedOnceAndTheToggleStillHappens)
{
    // A preference file whose folder is a plain file cannot be written.
    const auto blocker = dir.path() / "blocker";
    std::ofstream(blocker) << "x";
    PreferenceStore::useTestFile(QString::fromStdString((blocker / "prefs.ini").string()));
    ks::testing::UncaughtCapture uncaught;
    ks::testing::LogCapture log;
    model.toggleMode();
    Microtasks::drain();
    EXPECT_EQ(model.mode(), ThemeMode::dark);
    EXPECT_EQ(notified, 1);
    model.toggleMode();
    Microtasks::drain();
    EXPECT_EQ(model.mode(), ThemeMode::light);
    EXPECT_TRUE(uncaught.messages().empty()) << ::testing::PrintToString(uncaught.messages());
    const auto lines = log.lines("Preferences");
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0],
              "WARNING: Exception: Cannot store the preference \"theme.mode\" in " + (blocker / "prefs.ini").string()
                  + ": it cannot be written; the choice holds until the program ends");
}
