#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"

#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"
#include "pkg_state_management/exceptions/provider_not_found_exception.h"
#include "pkg_state_management/ks_provider.h"

#include "ks_testing/temp_home.h"
#include "ks_testing/test_clock.h"

#include "ks_platform/date_time.h"
#include "ks_platform/microtasks.h"

#include <gtest/gtest.h>

#include <QWidget>

using korvel::MyFormParametersProvider;

// The user's folders are resolved once per thread and process; ctest runs every test in a process
// of its own, so each test's temporary home is the one they resolve to.

namespace
{

ks::Clock::TimePoint localTime(int h, int m, int s, int ms, int us = 0)
{
    return ks::DateTime::local(2025, 3, 14, h, m, s, ms, us).timePoint();
}

// A page below a provider of the form-valid flag, as the frame's tree places the runner.
struct Page
{
    std::shared_ptr<ks::MyFormIsValidProvider> valid = std::make_shared<ks::MyFormIsValidProvider>();
    QWidget host;
    QWidget* view = new QWidget(&host);

    Page()
    {
        ks::KSProvider<ks::MyFormIsValidProvider>([this](QObject*) { return valid; }, false).attachTo(&host);
    }
};

int notificationsOf(ks::KSChangeNotifier& model, const std::function<void()>& change)
{
    int count = 0;
    QObject context;
    model.addListener(&context, [&] { ++count; });
    change();
    ks::Microtasks::drain();
    return count;
}

} // namespace

TEST(MyFormParametersProvider, TheOutputFileIsNamedAfterTheMomentInDownloads)
{
    ks::testing::TempHome home;
    ks::testing::TestClock clock(localTime(9, 5, 7, 250));
    MyFormParametersProvider form;
    EXPECT_EQ(form.getExportFilename(), "Korvel_shop_report_2025-03-14_09-05-07-250.txt");
    clock.set(ks::DateTime::local(2025, 1, 7, 10, 56, 9, 123, 456).timePoint());
    EXPECT_EQ(form.getExportFilename(), "Korvel_shop_report_2025-01-07_10-56-09-123456.txt");
    clock.set(localTime(23, 0, 0, 0));
    EXPECT_EQ(form.getExportFilename(), "Korvel_shop_report_2025-03-14_23-00-00-000.txt");

    Page page;
    EXPECT_TRUE(form.isEmpty());
    EXPECT_TRUE(form.doValidate(page.view));
    EXPECT_FALSE(form.isEmpty());
    EXPECT_EQ(form.file(), home.downloads() / "Korvel_shop_report_2025-03-14_23-00-00-000.txt");
    EXPECT_TRUE(page.valid->valid());
    // Nothing is written under the name, and no side file for a form that holds only its file.
    EXPECT_TRUE(std::filesystem::is_empty(home.downloads()));

    // A later press of Start names a new file, in a Downloads folder made again when the user
    // removed it meanwhile; clear() forgets the file and renews the uuid.
    std::filesystem::remove(home.downloads());
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_TRUE(form.doValidate(page.view));
    EXPECT_EQ(form.file(), home.downloads() / "Korvel_shop_report_2025-03-14_23-00-01-500.txt");
    EXPECT_TRUE(std::filesystem::is_directory(home.downloads()));
    const std::string uuid = form.uuid();
    form.clear();
    EXPECT_TRUE(form.isEmpty());
    EXPECT_NE(form.uuid(), uuid);
}

TEST(MyFormParametersProvider, EveryValidationTellsTheFormsListenersButTheFlagOnlyOnce)
{
    ks::testing::TempHome home;
    ks::testing::TestClock clock(localTime(9, 5, 7, 250));
    MyFormParametersProvider form;
    Page page;

    int flagNotifications = 0;
    QObject context;
    page.valid->addListener(&context, [&] { ++flagNotifications; });
    EXPECT_EQ(notificationsOf(form, [&] { form.doValidate(page.view); }), 1);
    // The same moment again (a fixed clock): the listeners hear of it as of a new file.
    EXPECT_EQ(notificationsOf(form, [&] { form.doValidate(page.view); }), 1);
    clock.advance(std::chrono::microseconds(1));
    EXPECT_EQ(notificationsOf(form, [&] { form.doValidate(page.view); }), 1);
    EXPECT_EQ(flagNotifications, 1);
}

// A Downloads folder that cannot be made is told in the window (ApplicationEndToEnd covers it).
TEST(MyFormParametersProvider, ValidationFailsWithoutTheFlag)
{
    ks::testing::TempHome home;
    // No form-valid flag above the view: the output file is fixed by then, the call fails.
    MyFormParametersProvider form;
    QWidget lonely;
    try {
        form.doValidate(&lonely);
        FAIL() << "validated without a form-valid flag";
    } catch (const ks::ProviderNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Provider not found: MyFormIsValidProvider");
    }
    EXPECT_FALSE(form.isEmpty());
}
