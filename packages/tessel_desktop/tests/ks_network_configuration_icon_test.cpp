#include "tessel_desktop/base/desktop/footer/ks_network_configuration_icon.h"
#include "tessel_desktop/core/configuration.h"
#include "tessel_desktop/core/io/local_event_bus.h"
#include "tessel_desktop/core/models/ks_user_model.h"

#include "tessel_desktop/l10n/tessel_text.h"

#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_state_management/ks_provider.h"
#include "pkg_widgets/common/ks_tooltip.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/service_locator.h"
#include "ks_platform_qt/localizations.h"

#include "ks_testing/log_capture.h"

#include "build_settings.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ks;

namespace
{

// The registrations the application's start-up makes, for the length of a test.
class NetworkIconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& locator = ServiceLocator::instance();
        locator.registerSingleton<IConfiguration>(configuration);
        locator.registerSingleton<KSApiUserModel>(userModel);
        locator.registerSingleton<KSUserModel>(userModel);
        locator.registerSingleton<LocalApiEventBus>(bus);
        locator.registerSingleton<LocalEventBus>(bus);
    }

    void TearDown() override
    {
        auto& locator = ServiceLocator::instance();
        locator.unregister<IConfiguration>();
        locator.unregister<KSApiUserModel>();
        locator.unregister<KSUserModel>();
        locator.unregister<LocalApiEventBus>();
        locator.unregister<LocalEventBus>();
    }

    static std::size_t count(const std::vector<std::string>& lines, const std::string& start)
    {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
    }

    std::shared_ptr<Configuration> configuration = std::make_shared<Configuration>();
    std::shared_ptr<KSUserModel> userModel = std::make_shared<KSUserModel>();
    std::shared_ptr<LocalEventBus> bus = std::make_shared<LocalEventBus>();
};

} // namespace

TEST_F(NetworkIconTest, TheTooltipNamesBothAddressesWithoutTheSessionId)
{
    const std::string host = build::kTesselTestHost;
    const QString before = KSNetworkConfigurationIcon::message();
    EXPECT_EQ(before.toStdString(),
              "Web-services: https://" + host + "\nVert.x eventbus: wss://" + host + ":8182/stomp");

    userModel->setSessionId("session-4711");
    ASSERT_EQ(configuration->socketUrl(), "wss://" + host + ":8182/stomp?session-4711");
    EXPECT_EQ(KSNetworkConfigurationIcon::message(), before);

    // The socket address is cut at its first "?", also one of its own.
    configuration->setOptions({{"rest", "http://127.0.0.1:8080"}, {"socket", "ws://h.invalid/stomp?token=1?x"}});
    EXPECT_EQ(KSNetworkConfigurationIcon::message(),
              "Web-services: http://127.0.0.1:8080\nVert.x eventbus: ws://h.invalid/stomp");

    // The icon's tooltip shows that text.
    KSNetworkConfigurationIcon icon;
    const auto* tooltip = icon.findChild<KSTooltip*>();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->message(), KSNetworkConfigurationIcon::message());
    EXPECT_TRUE(tooltip->hasTooltip());
}

// The icon in the footer of a page built after a switch of language, as the runner page is after a
// login: named in that language, and reached with Tab, which shows the addresses.
TEST_F(NetworkIconTest, AFooterBuiltInDutchNamesItAndTabShowsItsAddresses)
{
    QWidget window;
    new Localizations(&window, QLocale("nl_NL"), {TesselText::delegate()});
    auto* layout = new QHBoxLayout(&window);
    auto* before = new QPushButton("Feedback");
    layout->addWidget(before);
    auto* footerIcon = new KSNetworkConfigurationIcon;
    layout->addWidget(footerIcon);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    auto* icon = footerIcon->findChild<KSIcon*>();
    ASSERT_NE(icon, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(icon);
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_EQ(iface->text(QAccessible::Name), "Netwerkconfiguratie");
    EXPECT_EQ(iface->text(QAccessible::Description), KSNetworkConfigurationIcon::message());

    const auto* tooltip = footerIcon->findChild<KSTooltip*>();
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), icon);
    EXPECT_TRUE(iface->state().focusable);
    ASSERT_NE(tooltip->popup(), nullptr) << "the tooltip shows with the focus";
    EXPECT_TRUE(tooltip->popup()->isVisible());
    // Escape puts it away; the focus going puts it away too.
    QTest::keyClick(icon, Qt::Key_Escape);
    EXPECT_EQ(tooltip->popup(), nullptr);
    QTest::keyClick(&window, Qt::Key_Backtab);
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_NE(tooltip->popup(), nullptr);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), icon);
    EXPECT_EQ(tooltip->popup(), nullptr);
    // Not for a focus that a click or the window coming back brings.
    for (const Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::ActiveWindowFocusReason}) {
        before->setFocus(Qt::TabFocusReason);
        icon->setFocus(reason);
        EXPECT_EQ(QApplication::focusWidget(), icon);
        EXPECT_EQ(tooltip->popup(), nullptr) << reason;
    }
}

TEST_F(NetworkIconTest, DisposingAnIconThatNeverListenedCancelsTheSessionSubscriptions)
{
    auto icon = std::make_unique<KSNetworkConfigurationIcon>();
    icon->ensurePolished();
    EXPECT_EQ(bus->listenerCount(), 2u); // logged in and logged out

    ks::testing::LogCapture log;
    icon.reset();
    EXPECT_EQ(bus->listenerCount(), 0u);
    const auto lines = log.lines("LocalEventBus");
    EXPECT_EQ(count(lines, "FINEST: ## No handler stored for "), 2u); // mail queue, twice
    EXPECT_EQ(count(lines, "FINEST: ## Cancelling listener for "), 2u);
}

TEST_F(NetworkIconTest, ALoginMakesTheIconListenToTheMailQueueOnce)
{
    KSNetworkConfigurationIcon icon;
    icon.ensurePolished();
    ks::testing::LogCapture log;

    bus->UserEventHandling().FireUserLoggedIn();
    Microtasks::drain();
    EXPECT_EQ(bus->listenerCount(), 3u);

    // Listening again replaces the subscription, with the bus's warning.
    bus->UserEventHandling().FireUserLoggedIn();
    Microtasks::drain();
    EXPECT_EQ(bus->listenerCount(), 3u);
    EXPECT_EQ(count(log.lines("LocalEventBus"), "WARNING: KSNetworkConfigurationIcon#"), 1u);
    bus->fire(MailQueueEvent());
    Microtasks::drain();

    bus->fire(UserLoggedOutEvent());
    Microtasks::drain();
    EXPECT_EQ(bus->listenerCount(), 2u);
}

TEST_F(NetworkIconTest, AProvidedUserModelWithAUserMakesTheIconListen)
{
    QWidget page;
    KSProvider<KSUserModel>([this](QObject*) { return userModel; }, false).attachTo(&page);
    auto* icon = new KSNetworkConfigurationIcon(&page);
    icon->ensurePolished();
    EXPECT_EQ(bus->listenerCount(), 2u); // no user yet

    // The seven setters of a login run the step once, after they are all done.
    ks::testing::LogCapture log;
    userModel->setSessionId("s");
    userModel->setUserId("#12:1");
    userModel->setUserName("anna");
    EXPECT_EQ(bus->listenerCount(), 2u);
    Microtasks::drain();
    EXPECT_EQ(bus->listenerCount(), 3u);
    EXPECT_EQ(count(log.lines("LocalEventBus"), "WARNING: "), 0u);

    // A new icon under a page whose model holds a user listens from the start.
    auto* second = new KSNetworkConfigurationIcon(&page);
    second->ensurePolished();
    EXPECT_EQ(bus->listenerCount(), 6u);

    delete second;
    delete icon;
    EXPECT_EQ(bus->listenerCount(), 0u);
}

TEST_F(NetworkIconTest, WithoutABusTheIconIsDisposedQuietly)
{
    auto icon = std::make_unique<KSNetworkConfigurationIcon>();
    icon->ensurePolished();
    ServiceLocator::instance().unregister<LocalEventBus>();
    icon.reset(); // nothing to disconnect from, nothing thrown
    EXPECT_EQ(bus->listenerCount(), 2u);
    ServiceLocator::instance().registerSingleton<LocalEventBus>(bus);
}
