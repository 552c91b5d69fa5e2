// The main of the widget tests: a KSApplication on the offscreen platform with a screen of a known
// size, preferences in a file of the test run's own, Qt's standard paths in test mode.

#include "ks_platform_qt/ks_application.h"
#include "ks_platform_qt/preference_store.h"

#include "ks_testing/sanitizer_options.h"
#include "ks_testing/temp_home.h"
#include "ks_testing/test_environment.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

namespace
{

// The screen the windows of the tests open on: a desktop of 1920 by 1080 logical pixels, or the
// size that KS_TEST_SCREEN gives as "<width>x<height>" (a test of a small screen runs itself again
// with it). All of it is available: the offscreen platform has no task bar.
std::string screenConfiguration()
{
    std::string width = "1920";
    std::string height = "1080";
    if (const char* size = std::getenv("KS_TEST_SCREEN")) {
        static const std::regex form(R"(^(\d{3,5})x(\d{3,5})$)");
        std::cmatch match;
        if (std::regex_match(size, match, form)) {
            width = match[1];
            height = match[2];
        }
    }
    return R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": )" + width + R"(, "height": )" + height
        + R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
}

} // namespace

int main(int argc, char** argv)
{
    ks::testing::TempDir preferences;
    const std::filesystem::path screen = preferences.path() / "screen.json";
    std::ofstream(screen) << screenConfiguration();
    // No display is needed or wanted, whatever the environment says.
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
    ks::testing::isolateTestEnvironment();
    QStandardPaths::setTestModeEnabled(true);
    ks::PreferenceStore::useTestFile(QString::fromStdString((preferences.path() / "preferences.ini").string()));

    ks::KSApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
