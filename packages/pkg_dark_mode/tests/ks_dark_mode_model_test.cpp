// The dark-mode model: its start, the stored mode it loads, and what toggling stores.

#include "pkg_dark_mode/models/ks_dark_mode_model.h"

#include "pkg_core_ui/preferences/ks_preferences.h"

#include "ks_platform/microtasks.h"
#include "ks_platform_qt/preference_store.h"

#include "ks_testing/files.h"
#include "ks_testing/log_capture.h"
#include "ks_testing/temp_home.h"
#include "ks_testing/uncaught_capture.h"

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace ks;
using namespace std::chrono_literals;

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
        settle();
        PreferenceStore::useTestFile(m_previous);
    }

    // The step after the current one, and the writes the model does not wait for, with what they
    // report.
    static void settle()
    {
        Microtasks::drain();
        EXPECT_TRUE(PreferenceStore::waitForBackgroundWrites(10s));
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The stored mode once the writes are done.
    static std::optional<QString> stored()
    {
        EXPECT_TRUE(PreferenceStore::waitForBackgroundWrites(10s));
        return KSPreferences::getString("theme.mode");
    }

    std::filesystem::path file(const std::string& name = "prefs") const { return dir.path() / (name + ".ini"); }
    void writeFile(const std::string& text, const std::string& name = "prefs") const
    {
        ks::testing::writeBytes(file(name), text);
    }
    std::string fileBytes(const std::string& name = "prefs") const
    {
        EXPECT_TRUE(PreferenceStore::waitForBackgroundWrites(10s));
        return ks::testing::readBytes(file(name));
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

// The load toggles to the stored mode where it differs from the window's, which stores it again:
// the mode's value changes on its line, which keeps its spacing, and every other byte stays.
TEST_F(KSDarkModeModelTest, LoadTogglesToTheStoredModeWhichStoresIt)
{
    struct Case
    {
        const char* stored;
        ThemeMode mode;
        int notifications;
        // The file after the load.
        const char* file;
    };
    const Case cases[] = {
        // Stored again as it is: nothing to write.
        {"dark", ThemeMode::dark, 1, "[General]\r\ntheme.mode = dark\r\n; the user's note\r\nuserlocale=nl_NL\r\n"},
        {"light", ThemeMode::light, 0, "[General]\r\ntheme.mode = light\r\n; the user's note\r\nuserlocale=nl_NL\r\n"},
        // "system" differs from light: the toggle makes it dark, which replaces "system".
        {"system", ThemeMode::dark, 1, "[General]\r\ntheme.mode = dark\r\n; the user's note\r\nuserlocale=nl_NL\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PreferenceStore::useTestFile(QString::fromStdString(file(c.stored).string()));
        writeFile(std::string("[General]\r\ntheme.mode = ") + c.stored
                      + "\r\n; the user's note\r\nuserlocale=nl_NL\r\n",
                  c.stored);
        KSDarkModeModel fresh;
        int heard = 0;
        fresh.addListener(&context, [&] { ++heard; });
        fresh.load();
        EXPECT_EQ(fresh.mode(), ThemeMode::light) << "light until the read completes";
        Microtasks::drain();
        EXPECT_EQ(fresh.mode(), c.mode);
        EXPECT_EQ(heard, c.notifications);
        EXPECT_EQ(fileBytes(c.stored), c.file);
        EXPECT_EQ(stored(), nameOf(c.mode).c_str());
    }
}

// The window does not wait for the file: the load applies the stored mode at once, and its write
// runs beside the window, however long it takes.
TEST_F(KSDarkModeModelTest, TheLoadsWriteDoesNotHoldTheWindow)
{
    const std::string note = "note=" + std::string(20 << 20, 'x') + "\n";
    writeFile("[General]\ntheme.mode=system\n" + note);
    model.load();
    Microtasks::drain();
    EXPECT_EQ(model.mode(), ThemeMode::dark);
    EXPECT_FALSE(PreferenceStore::waitForBackgroundWrites(0ms)) << "the write is not done in the window's step";
    EXPECT_TRUE(fileBytes() == "[General]\ntheme.mode=dark\n" + note);
}

// A file that cannot take the value as it is meant (here a damaged one) is not written: the stored
// mode applies for the session, the file keeps its every byte, and the failed write is logged once.
TEST_F(KSDarkModeModelTest, AFileThatCannotTakeTheModeKeepsItAndTheModeHoldsForTheSession)
{
    const std::string text = "[General]\ntheme.mode=dark\n\x01\x02 damaged\n";
    writeFile(text);
    ks::testing::UncaughtCapture uncaught;
    ks::testing::LogCapture log;
    model.load();
    settle();
    EXPECT_EQ(model.mode(), ThemeMode::dark);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(log.lines("Preferences").empty()) << "storing the mode it holds writes nothing";
    model.toggleMode();
    settle();
    model.toggleMode();
    settle();
    EXPECT_EQ(model.mode(), ThemeMode::dark) << "the toggles hold for the session";
    EXPECT_EQ(notified, 3);
    EXPECT_TRUE(fileBytes() == text) << "the file changed";
    EXPECT_EQ(stored(), "dark");
    EXPECT_TRUE(uncaught.messages().empty()) << ::testing::PrintToString(uncaught.messages());
    EXPECT_EQ(log.lines("Preferences"),
              std::vector<std::string>{"WARNING: Cannot store the preference \"theme.mode\" in " + file().string()
                                       + ": it holds lines that cannot be read, so it is left as it is; the choice "
                                         "holds until the program ends"});
}

// A press of the toggle before the load completes is compared with: the load toggles again where
// the stored mode differs from the one the press gave, and the file ends with the last of them.
TEST_F(KSDarkModeModelTest, AToggleBeforeTheLoadCompletesIsComparedWithTheStoredMode)
{
    struct Case
    {
        const char* stored;
        ThemeMode mode;
        int notifications;
    };
    const Case cases[] = {
        {"light", ThemeMode::light, 2},
        {"system", ThemeMode::light, 2},
        {"dark", ThemeMode::dark, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        KSPreferences::set("theme.mode", c.stored);
        KSDarkModeModel fresh;
        int heard = 0;
        fresh.addListener(&context, [&] { ++heard; });
        fresh.load();
        fresh.toggleMode();
        EXPECT_EQ(stored(), "dark");
        Microtasks::drain();
        EXPECT_EQ(fresh.mode(), c.mode);
        EXPECT_EQ(stored(), nameOf(c.mode).c_str());
        EXPECT_EQ(heard, c.notifications);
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
        // As another program (or another version) may have stored it.
        QSettings(PreferenceStore::testFile(), QSettings::IniFormat).setValue("theme.mode", value);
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
    settle();
    EXPECT_EQ(model.mode(), ThemeMode::dark);
    EXPECT_EQ(notified, 1);
    model.toggleMode();
    settle();
    EXPECT_EQ(model.mode(), ThemeMode::light);
    EXPECT_TRUE(uncaught.messages().empty()) << ::testing::PrintToString(uncaught.messages());
    const auto lines = log.lines("Preferences");
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0],
              "WARNING: Cannot store the preference \"theme.mode\" in " + (blocker / "prefs.ini").string()
                  + ": Not a directory; the choice holds until the program ends");
}
