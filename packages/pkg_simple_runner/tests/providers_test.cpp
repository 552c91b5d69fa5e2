/*
 * Tests the frame's small change-notifying providers: the busy, form-valid and forward flags, and
 * the queue that hands errors and warnings to its items. Each check counts listener calls through
 * notificationsOf. That helper drains microtasks after the change, so notifications sent as
 * deferred work are counted too. A change that sets a flag to the value it already holds must send
 * nothing.
 */
#include "pkg_simple_runner/providers/busy_provider.h"
#include "pkg_simple_runner/providers/can_forward_to_provider.h"
#include "pkg_simple_runner/providers/form_parameters_provider.h"
#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/providers/queue_item_provider.h"
#include "pkg_simple_runner/providers/queue_provider.h"

#include "ks_platform/microtasks.h"

#include <gtest/gtest.h>

using namespace ks;

namespace
{

// The smallest concrete form, whose validation always passes. The queue tests use it only as a
// distinct form identity.
class Form : public FormParametersProvider
{
public:
    bool doValidate(QWidget*) override { return true; }
};

int notificationsOf(KSChangeNotifier& model, const std::function<void()>& change)
{
    int count = 0;
    // The listener is registered against this local context object, which ends when the function
    // returns.
    QObject context;
    model.addListener(&context, [&] { ++count; });
    change();
    // Runs deferred work before counting, so notifications queued as microtasks are included.
    Microtasks::drain();
    return count;
}

} // namespace

TEST(FrameProviders, FlagsNotifyOnlyWhenTheyChange)
{
    BusyProvider busy;
    EXPECT_TRUE(busy.isNotBusy());
    // Setting false on a provider that is not busy changes nothing, the first true changes the
    // flag and the second true does not, so the count is 1.
    EXPECT_EQ(notificationsOf(busy,
                              [&] {
                                  busy.setBusy(false);
                                  busy.setBusy(true);
                                  busy.setBusy(true);
                              }),
              1);
    EXPECT_TRUE(busy.busy());
    EXPECT_FALSE(busy.isNotBusy());

    MyFormIsValidProvider valid;
    EXPECT_FALSE(valid.valid());
    // Starting from false: true (a change), true again (no change), then false (a change), so the
    // count is 2.
    EXPECT_EQ(notificationsOf(valid,
                              [&] {
                                  valid.setValid(true);
                                  valid.setValid(true);
                                  valid.setValid(false);
                              }),
              2);

    CanForwardToProvider forward;
    EXPECT_FALSE(forward.canForwardTo());
    // The flag starts false, so setting it to false sends no notification.
    EXPECT_EQ(notificationsOf(forward, [&] { forward.setCanForwardTo(false); }), 0);
}

TEST(QueueProvider, GivesErrorsAndWarningsToTheItemOfTheSameFormOnly)
{
    auto form = std::make_shared<Form>();
    auto other = std::make_shared<Form>();
    QueueProvider queue;
    auto item = std::make_shared<QueueItemProvider>(form);
    queue.items().push_back(item);

    const std::vector<KSLogInfo> errors{KSLogInfo(ErrorSeverity::error, "e")};
    const std::vector<KSLogInfo> warnings{KSLogInfo(ErrorSeverity::warning, "w"),
                                          KSLogInfo(ErrorSeverity::warning, "v")};
    // Entries sent for another form reach no item: the item sends nothing and its errors stay
    // empty.
    EXPECT_EQ(notificationsOf(*item,
                              [&] {
                                  queue.setErrors(*other, errors);
                                  queue.setWarnings(*other, warnings);
                              }),
              0);
    EXPECT_TRUE(item->errors().empty());

    // Only the item built on this form receives the entries, one error and two warnings.
    queue.setErrors(*form, errors);
    queue.setWarnings(*form, warnings);
    EXPECT_EQ(item->errors().size(), 1u);
    EXPECT_EQ(item->warnings().size(), 2u);
    // An empty list replaces the earlier warnings; it is not ignored.
    queue.setWarnings(*form, {});
    EXPECT_TRUE(item->warnings().empty());
}

TEST(QueueProvider, RemoveUnselectsEveryItemFirstAndClearNotifiesOnlyWhenItHeldItems)
{
    QueueProvider queue;
    auto first = std::make_shared<QueueItemProvider>(std::make_shared<Form>());
    auto second = std::make_shared<QueueItemProvider>(std::make_shared<Form>());
    queue.items() = {first, second};
    second->setSelected(true);
    Microtasks::drain();

    // remove also unselects the remaining selected item, yet the queue itself notifies only once.
    EXPECT_EQ(notificationsOf(queue, [&] { queue.remove(first); }), 1);
    EXPECT_FALSE(second->selected());
    ASSERT_EQ(queue.items().size(), 1u);
    EXPECT_EQ(queue.items()[0], second);

    // The second clear finds the queue already empty and sends nothing, so the total is 1.
    EXPECT_EQ(notificationsOf(queue,
                              [&] {
                                  queue.clear();
                                  queue.clear();
                              }),
              1);
    EXPECT_TRUE(queue.isEmpty());
}
