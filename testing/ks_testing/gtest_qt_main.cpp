// The main of the widget tests: a KSApplication on the offscreen platform, preferences in a file
// of the test run's own, Qt's standard paths in test mode.

#include "ks_platform_qt/ks_application.h"
#include "ks_platform_qt/preference_store.h"

#include "ks_testing/sanitizer_options.h"
#include "ks_testing/temp_home.h"
#include "ks_testing/test_environment.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // No display is needed or wanted, whatever the environment says.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ks::testing::isolateTestEnvironment();
    QStandardPaths::setTestModeEnabled(true);
    ks::testing::TempDir preferences;
    ks::PreferenceStore::useTestFile(QString::fromStdString((preferences.path() / "preferences.ini").string()));

    ks::KSApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
