/*
 * Tests views that rebuild from provided models: KSConsumer builds once its view is polished and
 * again for each drained notification, several models feed one builder, a missing model fails the
 * polish, and KSSelector rebuilds only when its selected value changes.
 */
#include "pkg_state_management/ks_change_notifier.h"
#include "pkg_state_management/ks_consumer.h"
#include "pkg_state_management/ks_multi_provider.h"
#include "pkg_state_management/ks_selector.h"

#include "ks_platform/microtasks.h"

#include "ks_testing/uncaught_capture.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ks::KSProvider;
using ks::Microtasks;

namespace
{

class FlagModel : public ks::KSChangeNotifier
{
public:
    bool flag() const { return m_flag; }
    void setFlag(bool flag)
    {
        m_flag = flag;
        // Notifies even when the value is unchanged, which the selector test uses to post
        // notifications that change nothing.
        notifyListeners();
    }

private:
    bool m_flag = false;
};

class CountModel : public ks::KSChangeNotifier
{
public:
    // Public and not notifying: tests set it, then call notifyListeners themselves.
    int count = 0;
};

struct Title
{
    std::string text;
};

// A page with the three models provided above a view.
struct Page
{
    Page()
    {
        // The creates return the page's own pointers with dispose off, so nothing is disposed when
        // root goes. flag and count are declared before root, so they already exist when this body
        // runs.
        ks::KSMultiProvider(
            {
                KSProvider<FlagModel>([this](QObject*) { return flag; }, false),
                KSProvider<CountModel>([this](QObject*) { return count; }, false),
                KSProvider<Title>([](QObject*) { return std::make_shared<Title>(Title{"Runner"}); }, false),
            })
            .attachTo(&root);
    }

    std::shared_ptr<FlagModel> flag = std::make_shared<FlagModel>();
    std::shared_ptr<CountModel> count = std::make_shared<CountModel>();
    QWidget root;
    // A child of root, so root's destruction deletes it unless a test has already deleted it.
    QWidget* view = new QWidget(&root);
};

} // namespace

TEST(KSConsumer, BuildsWhenTheViewIsPolishedAndOnceForEachNotification)
{
    Page page;
    std::vector<int> builds;
    auto* consumer = new ks::KSConsumer<CountModel>(page.view, [&](QObject* context, const auto& model) {
        EXPECT_EQ(context, page.view);
        builds.push_back(model->count);
    });
    EXPECT_TRUE(builds.empty());
    EXPECT_EQ(consumer->changeCount(), -1);
    page.view->ensurePolished();
    EXPECT_EQ(builds, std::vector<int>{0});

    page.count->count = 5;
    page.count->notifyListeners();
    page.count->notifyListeners();
    // Notifications are queued microtasks, so nothing new is built before the drain.
    EXPECT_EQ(builds.size(), 1u);
    Microtasks::drain();
    // Both queued builds read the count at drain time, 5, which gives two equal entries.
    EXPECT_EQ(builds, (std::vector<int>{0, 5, 5}));
    EXPECT_EQ(consumer->changeCount(), 2);

    delete page.view; // the view's end ends the subscription
    page.count->notifyListeners();
    Microtasks::drain();
    EXPECT_EQ(builds.size(), 3u);
}

TEST(KSConsumer, SeveralModelsShareOneRefreshAndPlainValuesAreReadToo)
{
    Page page;
    page.view->ensurePolished(); // a consumer made on a polished view reads at once
    std::vector<std::string> builds;
    new ks::KSConsumer3<FlagModel, Title, CountModel>(
        page.view, [&](QObject*, const auto& flag, const auto& title, const auto& count) {
            builds.push_back(title->text + (flag->flag() ? " busy " : " idle ") + std::to_string(count->count));
        });
    page.flag->setFlag(true);
    page.count->count = 2;
    page.count->notifyListeners();
    Microtasks::drain();
    // The first entry is the immediate build. Both drained builds see the final state, flag true
    // and count 2, because both models changed before the drain.
    EXPECT_EQ(builds, (std::vector<std::string>{"Runner idle 0", "Runner busy 2", "Runner busy 2"}));
}

TEST(KSConsumer, AMissingModelFailsTheViewsPolishWithTheTypesName)
{
    ks::testing::UncaughtCapture uncaught;
    QWidget lonely;
    bool built = false;
    new ks::KSConsumer2<Title, FlagModel>(&lonely, [&](QObject*, const auto&, const auto&) { built = true; });
    lonely.ensurePolished();
    EXPECT_FALSE(built);
    // Only Title, the first type listed, appears in the failure, and the builder never runs.
    EXPECT_EQ(uncaught.messages(), std::vector<std::string>{"Provider not found: Title"});
}

TEST(KSSelector, RefreshesOnlyWhenTheSelectedValueChanges)
{
    Page page;
    std::vector<bool> builds;
    new ks::KSSelector<FlagModel, bool>(
        page.view, [](const FlagModel& model) { return model.flag(); },
        [&](QObject*, const auto&, bool flag) { builds.push_back(flag); });
    page.view->ensurePolished();

    page.flag->notifyListeners(); // no flip
    Microtasks::drain();
    EXPECT_EQ(builds, std::vector<bool>{false});
    page.flag->setFlag(true);
    page.flag->setFlag(true); // the second notification sees no change
    Microtasks::drain();
    // Both tasks run after both setFlag calls. The first compares true with false and builds; the
    // second compares true with true and does not.
    EXPECT_EQ(builds, (std::vector<bool>{false, true}));
    page.flag->setFlag(false);
    Microtasks::drain();
    EXPECT_EQ(builds, (std::vector<bool>{false, true, false}));
}
