/*
 * Checks the runner page's counter model and the controller that feeds it from the event bus.
 * notificationsOf counts the listener calls a change causes once the microtask queue is drained,
 * because the model notifies in microtasks. The controller test fires progress, busy and ready
 * events and reads the result back through describe, the busy flag and the notices the host
 * recorded. The last test counts bus subscriptions to show that a controller set up twice leaves
 * none behind once destroyed.
 */
#include "pkg_simple_runner/events/busy_event.h"
#include "pkg_simple_runner/events/progress_event.h"
#include "pkg_simple_runner/events/ready_event.h"
#include "pkg_simple_runner/models/simple_runner_page_model.h"
#include "pkg_simple_runner/pages/simple_runner_page_controller.h"
#include "pkg_simple_runner/providers/busy_provider.h"

#include "runner_test_support.h"

#include "ks_platform/microtasks.h"

#include <gtest/gtest.h>

using namespace ks;
using namespace ks::testing;

namespace
{

Worker idleWorker()
{
    // A job that returns at once, with parameters cloned from the base.
    return Worker([](WorkerParameters&, ks::StopToken) {},
                  [](QWidget*, FormParametersProvider&, const WorkerParameters& base) { return base.clone(); });
}

// Counts the model's notifications, delivered in microtasks.
int notificationsOf(ChangeNotifier& model, const std::function<void()>& change)
{
    int count = 0;
    // The listener is registered against a context that lives only for this call.
    QObject context;
    model.addListener(&context, [&] { ++count; });
    change();
    // Without draining, the count would still read zero, since notifications wait in microtasks.
    Microtasks::drain();
    return count;
}

} // namespace

TEST(SimpleRunnerPageModel, CountersNotifyOnChangeAndTotalsBelowOneAreStoredAsOne)
{
    SimpleRunnerPageModel model;
    // describe renders current/total for the main and secondary counters, then the message or '-';
    // a new model starts at 1/1 1/1 with no message.
    EXPECT_EQ(describe(model), "1/1 1/1 -");

    // 1 equals the starting value, so nothing is told.
    EXPECT_EQ(notificationsOf(model, [&] { model.setCurrent(1); }), 0);
    EXPECT_EQ(notificationsOf(model, [&] { model.setCurrent(3); }), 1);
    EXPECT_EQ(notificationsOf(model, [&] { model.setTotal(0); }), 1) << "0 differs from 1: stored as 1, told";
    EXPECT_EQ(model.total(), 1);
    EXPECT_EQ(notificationsOf(model, [&] { model.setTotal(1); }), 0);
    // As with 0 above, -4 differs from the stored 1, so it is told, yet it is stored as 1.
    EXPECT_EQ(notificationsOf(model, [&] { model.setTotalSecondary(-4); }), 1);
    EXPECT_EQ(model.totalSecondary(), 1);
    EXPECT_EQ(notificationsOf(model, [&] { model.setCurrentSecondary(0); }), 1);
    EXPECT_EQ(notificationsOf(model, [&] { model.setMessage(std::string("a.pdf")); }), 1);
    // The same message again is not told.
    EXPECT_EQ(notificationsOf(model, [&] { model.setMessage(std::string("a.pdf")); }), 0);
    EXPECT_EQ(describe(model), "3/1 0/1 a.pdf");
}

TEST(SimpleRunnerPageController, BusyReadyAndProgressEventsDriveTheBusyFlagTheModelAndTheNotices)
{
    FastTimings timings;
    RunnerHost host(idleWorker(), std::make_shared<TestForm>("/tmp/x.txt"));
    SimpleRunnerPageController controller(host.context());
    controller.setUp();
    const auto& model = *controller.model();
    int busyNotifications = 0;
    host.busy()->addListener(&host.context(), [&] { ++busyNotifications; });

    host.bus().fire(ProgressEvent(4, 9));
    // A total of 0 on the secondary counter is stored as 1, so this event gives 2/1 beside the
    // main 4/9.
    host.bus().fire(ProgressEvent(2, 0, true, std::string("a.pdf")));
    Microtasks::drain();
    EXPECT_EQ(describe(model), "4/9 2/1 a.pdf");

    // Two BusyEvents: the busy flag is told once, the main counter goes back to 1/1, and each
    // event clears the notices, two clears in all.
    host.bus().fire(BusyEvent());
    host.bus().fire(BusyEvent());
    Microtasks::drain();
    EXPECT_TRUE(host.busy()->busy());
    EXPECT_EQ(busyNotifications, 1);
    EXPECT_EQ(describe(model), "1/1 2/1 a.pdf") << "the secondary counter and message stay";
    EXPECT_EQ(host.noticeClears(), 2);

    // The later secondary event carries no message, so b.pdf is cleared.
    host.bus().fire(ProgressEvent(0, 0, true, std::string("b.pdf")));
    host.bus().fire(ProgressEvent(3, 4, true));
    Microtasks::drain();
    EXPECT_EQ(describe(model), "1/1 3/4 -") << "an event without a message clears it";

    host.bus().fire(ReadyEvent());
    Microtasks::drain();
    EXPECT_FALSE(host.busy()->busy());
    EXPECT_EQ(describe(model), "1/1 3/4 -");
    // The Ready notice's text follows the host's locale, as the Dutch run below shows.
    EXPECT_EQ(host.notices(), (std::vector<std::string>{"Ready... (300 ms)"}));

    host.setLocale(QLocale("nl_NL"));
    host.bus().fire(ReadyEvent());
    Microtasks::drain();
    EXPECT_EQ(host.notices(), (std::vector<std::string>{"Klaar... (300 ms)"}));
}

TEST(SimpleRunnerPageController, DisposalCancelsTheSubscriptions)
{
    RunnerHost host(idleWorker(), std::make_shared<TestForm>("/tmp/x.txt"));
    const std::size_t before = host.bus().subscriptionCount();
    {
        SimpleRunnerPageController controller(host.context());
        controller.setUp();
        // A second setUp still ends with four more subscriptions than before.
        controller.setUp();
        EXPECT_EQ(host.bus().subscriptionCount(), before + 4);
    }
    // Destroying the controller brings the count back, and a BusyEvent fired afterwards no longer
    // sets the busy flag.
    EXPECT_EQ(host.bus().subscriptionCount(), before);
    host.bus().fire(BusyEvent());
    Microtasks::drain();
    EXPECT_FALSE(host.busy()->busy());
}
