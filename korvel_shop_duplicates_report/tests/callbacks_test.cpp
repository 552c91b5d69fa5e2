/*
 * Tests the application's two runner callbacks: the parameters callback that turns the window, a
 * validated form and the frame's base parameters into the report's worker parameters, and the
 * worker callback that runs the report. Start registers the four services in the locator and puts
 * Dutch texts on the window; its destructor empties the locator again. Each failure case builds a
 * fresh Start, breaks one precondition and looks for a fragment of the failure text. The
 * worker-callback tests run through a fixture transport and compare the logged lines with the
 * golden transcript.
 */
#include "report_test_support.h"

#include "korvel_shop_duplicates_report/callbacks/my_worker_callback.h"
#include "korvel_shop_duplicates_report/callbacks/my_worker_parameters_callback.h"
#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"
#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"

#include "pkg_core/exceptions/type_error.h"
#include "pkg_simple_runner/l10n/simple_runner_text_en.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "ks_platform/service_locator.h"
#include "ks_platform_qt/localizations.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QWidget>

using namespace korvel;
using namespace korvel::testing;

namespace
{

// A provider of another type, so the callback's type check rejects it even though its validation
// always passes.
class OtherForm : public ks::FormParametersProvider
{
public:
    bool doValidate(QWidget*) override { return true; }
};

// The window's side at Start: the registrations of start-up, a runner view below the Dutch texts,
// a validated form and the base parameters the frame made for the run.
struct Start
{
    std::shared_ptr<ks::Tessel> tessel = ks::Tessel::singleton();
    std::shared_ptr<ks::IConfiguration> configuration = configurationFor("http://tessel.invalid");
    std::shared_ptr<ks::VertxEventBus> eventBus = std::make_shared<ks::VertxEventBusSTOMP>();
    std::shared_ptr<ks::KSApiUserModel> userModel = std::make_shared<ks::KSApiUserModel>();
    QWidget window;
    // Parented to the window, so Qt deletes it with the window; texts are looked up from this
    // widget, and the last failure case shows that a widget outside the window finds none.
    QWidget* runner = new QWidget(&window);
    MyFormParametersProvider form;
    ks::ReceivePort port;
    ks::WorkerParameters base{port.sendPort(), std::make_shared<const ks::SimpleRunnerTextEn>()};

    Start()
    {
        auto& locator = ks::ServiceLocator::instance();
        // Resetting first keeps registrations of an earlier case from leaking into this one.
        locator.reset();
        locator.registerSingleton<ks::Tessel>(tessel);
        locator.registerSingleton<ks::IConfiguration>(configuration);
        locator.registerSingleton<ks::VertxEventBus>(eventBus);
        locator.registerSingleton<ks::KSApiUserModel>(userModel);
        new ks::Localizations(&window, QLocale(QStringLiteral("nl_NL")), {KorvelShopDuplicatesReportText::delegate()});
        form.setFile("/home/anna/Downloads/Korvel_shop_report_2025-03-14_09-05-07-250.txt");
    }
    ~Start() { ks::ServiceLocator::instance().reset(); }
};

// Returns toString() for a ks::Exception, which starts with the type name, what() for other
// standard exceptions, or "no failure" when nothing throws. A case that does not throw then fails
// its find check.
std::string failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ks::Exception& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no failure";
}

} // namespace

TEST(MyWorkerParametersCallback, CarriesTheBaseOverAndAddsTheRegisteredObjectsTheFileAndTheTexts)
{
    Start start;
    const auto built = myWorkerParametersCallback(start.runner, start.form, start.base);
    // Null when the callback returned another parameters type; the ASSERT stops the test before
    // any dereference.
    const auto* parameters = dynamic_cast<const KorvelShopDuplicatesReportWorkerParameters*>(built.get());
    ASSERT_NE(parameters, nullptr);
    EXPECT_TRUE(parameters->sendPort() == start.base.sendPort());
    // Compared by address: the texts must be the base's own object.
    EXPECT_EQ(&parameters->text(), &start.base.text());
    EXPECT_EQ(parameters->tessel(), start.tessel);
    EXPECT_EQ(parameters->configuration(), start.configuration);
    EXPECT_EQ(parameters->eventBus(), start.eventBus);
    EXPECT_EQ(parameters->userModel(), start.userModel);
    EXPECT_EQ(parameters->file(), "/home/anna/Downloads/Korvel_shop_report_2025-03-14_09-05-07-250.txt");
    // The Dutch word shows the report texts came from the window's nl_NL localizations.
    EXPECT_EQ(parameters->reportText().validate(), "Valideren");
}

TEST(MyWorkerParametersCallback, FailsForAnotherFormAMissingRegistrationNoFileOrNoTexts)
{
    // Each case pairs one broken precondition with a fragment its failure text must contain.
    const std::pair<std::function<std::string(Start&)>, std::string> cases[] = {
        {[](Start& s) {
             OtherForm other;
             return failureOf([&] { myWorkerParametersCallback(s.runner, other, s.base); });
         },
         "TypeError: The form parameters are a OtherForm, not a MyFormParametersProvider."},
        {[](Start& s) {
             // Only the event bus goes; the other three registrations stay, so the failure must
             // name this one.
             ks::ServiceLocator::instance().unregister<ks::VertxEventBus>();
             return failureOf([&] { myWorkerParametersCallback(s.runner, s.form, s.base); });
         },
         "VertxEventBus"},
        {[](Start& s) {
             s.form.clear();
             return failureOf([&] { myWorkerParametersCallback(s.runner, s.form, s.base); });
         },
         "Exception: The form holds no output file."},
        {[](Start& s) {
             QWidget outside;
             return failureOf([&] { myWorkerParametersCallback(&outside, s.form, s.base); });
         },
         "KorvelShopDuplicatesReportText"},
    };
    for (const auto& [run, expected] : cases) {
        // A fresh Start per case, so one case's damage never reaches the next.
        Start start;
        const std::string failure = run(start);
        EXPECT_NE(failure.find(expected), std::string::npos) << failure;
    }
}

// The frame's hand-over with the application's callback: the report runs on the background worker
// with the run's copy, through the request seam.
TEST(MyWorkerCallback, RunsTheReportWithTheRunsCopy)
{
    FixtureTransport transport(std::make_shared<ks::testing::TesselFixture>(goldenFixture()));
    ReportRunner runner;
    const auto parameters = runner.parameters("http://tessel.invalid");
    runner.start(*parameters, myWorkerCallback);
    ASSERT_TRUE(runner.waitForEnd());
    EXPECT_EQ(runner.end(), "completed");
    EXPECT_EQ(runner.lines(), goldenTranscript());
    // After the end the worker thread must hold no locator registrations.
    EXPECT_FALSE(runner.workerHoldsRegistrations());
}

TEST(MyWorkerCallback, OtherParametersFailTheRunBeforeItsFirstLine)
{
    FixtureTransport transport(std::make_shared<ks::testing::TesselFixture>(goldenFixture()));
    ReportRunner runner;
    const auto parameters = runner.parameters("http://tessel.invalid");
    // A plain WorkerParameters with the right port, so the run reaches the worker callback and
    // fails its type check.
    runner.start(ks::WorkerParameters(parameters->sendPort(), std::make_shared<const ks::SimpleRunnerTextEn>()),
                 myWorkerCallback);
    ASSERT_TRUE(runner.waitForEnd());
    EXPECT_EQ(runner.end(), "failed: TypeError");
    ASSERT_TRUE(runner.failure());
    EXPECT_EQ(
        runner.failure()->toString(),
        "TypeError: The worker parameters are a WorkerParameters, not a KorvelShopDuplicatesReportWorkerParameters.");
    EXPECT_TRUE(runner.lines().empty());
    // The failure comes before any request goes out.
    EXPECT_TRUE(transport.calls().empty());
}
