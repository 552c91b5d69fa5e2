// The dark-mode model: its start, the stored mode it loads, and what toggling stores.

#include "pkg_dark_mode/models/ks_dark_mode_model.h"

#include "pkg_core_ui/preferences/ks_preferences.h"

#include "ks_platform/microtasks.h"
#include "ks_platform_qt/preference_store.h"

#include "ks_testing/temp_home.h"
#include "ks_testing/uncaught_capture.h"

#include <gtest/gtest.h>

#include <fstream>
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
    model.load([&](std::exception_ptr error) {
        EXPECT_EQ(error, nullptr);
        loaded = true;
    });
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

TEST_F(KSDarkModeModelTest, LoadAppliesTheStoredMode)
{
    struct Case
    {
        const char* stored;
        ThemeMode mode;
        const char* storedAfter;
        int notifications;
    };
    const Case cases[] = {
        {"dark", ThemeMode::dark, "dark", 1},
        {"light", ThemeMode::light, "light", 0},
        // A stored "system" differs from light: it toggles, to dark, and is written over.
        {"system", ThemeMode::dark, "dark", 1},
    };
    for (const Case& c : cases) {
        KSPreferences::set("theme.mode", c.stored);
        KSDarkModeModel fresh;
        int heard = 0;
        fresh.addListener(&context, [&] { ++heard; });
        fresh.load();
        EXPECT_EQ(fresh.mode(), ThemeMode::light) << "light until the read completes";
        Microtasks::drain();
        EXPECT_EQ(fresh.mode(), c.mode) << c.stored;
        EXPECT_EQ(stored(), c.storedAfter) << c.stored;
        EXPECT_EQ(heard, c.notifications) << c.stored;
    }
}

TEST_F(KSDarkModeModelTest, LoadComparesWithTheModeWhenTheReadCompletes)
{
    KSPreferences::set("theme.mode", "light");
    model.load();
    // Pressed before the load completes: dark, stored "dark".
    model.toggleMode();
    EXPECT_EQ(stored(), "dark");
    // The stored "light" that was read now differs from the mode: back to light.
    Microtasks::drain();
    EXPECT_EQ(model.mode(), ThemeMode::light);
    EXPECT_EQ(stored(), "light");
    EXPECT_EQ(notified, 2);
}

TEST_F(KSDarkModeModelTest, AStoredNameOfNoModeFailsTheLoadAndChangesNothing)
{
    KSPreferences::set("theme.mode", "purple");
    std::exception_ptr failure;
    model.load([&](std::exception_ptr error) { failure = error; });
    Microtasks::drain();
    ASSERT_NE(failure, nullptr);
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Invalid argument (name): No enum value with that name: \"purple\"");
    }
    EXPECT_EQ(model.mode(), ThemeMode::light);
    EXPECT_EQ(stored(), "purple");
    EXPECT_EQ(notified, 0);

    // Nobody waiting: the failure goes to the user-interface thread's report and no further.
    ks::testing::UncaughtCapture uncaught;
    model.load();
    Microtasks::drain();
    ASSERT_EQ(uncaught.messages().size(), 1u);
    EXPECT_EQ(model.mode(), ThemeMode::light);
}

TEST_F(KSDarkModeModelTest, AFailedWriteIsReportedAndTheToggleStillHappens)
{
    // A preference file whose folder is a plain file cannot be written.
    const auto blocker = dir.path() / "blocker";
    std::ofstream(blocker) << "x";
    PreferenceStore::useTestFile(QString::fromStdString((blocker / "prefs.ini").string()));
    ks::testing::UncaughtCapture uncaught;
    model.toggleMode();
    Microtasks::drain();
    EXPECT_EQ(model.mode(), ThemeMode::dark);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(uncaught.messages().size(), 1u);
}
