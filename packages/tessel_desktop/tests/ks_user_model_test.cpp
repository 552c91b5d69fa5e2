// The session's user model on the Qt side: its notifications, and the customer theme it switches.

#include "tessel_desktop/core/models/ks_user_model.h"

#include "pkg_themes/models/ks_theme_model.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/service_locator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ks;

namespace
{

// Registers a fresh theme model for each test and records every theme it announces, so the tests
// can tell the theme model's own notifications apart from the user model's.
class KSUserModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        themes = std::make_shared<KSThemeModel>();
        // The user model finds the theme model through the service locator, so the registration
        // must come before any customer name is set.
        ServiceLocator::instance().registerSingleton<KSThemeModel>(themes);
        // The listener is tied to `context`, which lives as long as the fixture; each notification
        // appends the theme current at that moment.
        themes->addListener(&context, [this] { themeChanges.push_back(themes->theme()); });
    }
    void TearDown() override
    {
        // Drains first, so notifications the theme model still has queued run while it and
        // `themeChanges` exist.
        Microtasks::drain();
        ServiceLocator::instance().unregister<KSThemeModel>();
    }

    QObject context;
    std::shared_ptr<KSThemeModel> themes;
    std::vector<KSTheme> themeChanges;
};

} // namespace

TEST_F(KSUserModelTest, TheCustomerNameSelectsTheTheme)
{
    // Matching ignores case but takes the whole name: "Korvel BV" and "  " fall to Default. The
    // last "" follows "qd", so it checks that an empty name brings Kestrane back.
    const std::pair<const char*, KSTheme> cases[] = {
        {"Korvel", KSTheme::Korvel}, {"KORVEL", KSTheme::Korvel}, {"korvel", KSTheme::Korvel},
        {"", KSTheme::Kestrane},     {"Acme", KSTheme::Default},  {"Korvel BV", KSTheme::Default},
        {"qd", KSTheme::QD},         {"  ", KSTheme::Default},    {"", KSTheme::Kestrane},
    };
    KSUserModel user;
    for (const auto& [name, expected] : cases) {
        user.setCustomerName(name);
        // The stored name is kept as given: "KORVEL" reads back as "KORVEL", not normalised.
        EXPECT_EQ(user.customerName(), name);
        EXPECT_EQ(themes->theme(), expected) << '"' << name << '"';
    }
}

TEST_F(KSUserModelTest, ListenersHearAtOnceTheThemeModelsAfterTheStep)
{
    KSUserModel user;
    int plain = 0;
    int qt = 0;
    std::vector<KSTheme> seenByUserListeners;
    user.addListener([&] { ++plain; });
    user.addListener(&context, [&] {
        ++qt;
        seenByUserListeners.push_back(themes->theme());
    });

    // The login's order of setters: the theme switches in the fifth, after its own notification.
    user.setSessionId("s");
    user.setUserId("u");
    user.setUserName("User");
    user.setCustomerId("c");
    user.setCustomerName("Korvel");
    user.setRealCustomerId("c");
    user.setRealCustomerName("Korvel");
    EXPECT_EQ(plain, 7);
    EXPECT_EQ(qt, 7);
    // Index 4 is the customer name's own notification: user listeners hear it before the theme
    // switches, so they still see Kestrane. Index 5, the real customer id, sees Korvel.
    EXPECT_EQ(seenByUserListeners[4], KSTheme::Kestrane);
    EXPECT_EQ(seenByUserListeners[5], KSTheme::Korvel);
    EXPECT_TRUE(themeChanges.empty()) << "the theme model tells its listeners after the current step";
    Microtasks::drain();
    EXPECT_EQ(themeChanges, std::vector<KSTheme>{KSTheme::Korvel});

    // The same name again: the user model's listeners hear it, the theme model's do not.
    user.setCustomerName("korvel");
    // "korvel" differs from "Korvel" as a string, so the user model notifies again (qt goes from 7
    // to 8). It selects the same theme, so the theme model sends nothing.
    Microtasks::drain();
    EXPECT_EQ(qt, 8);
    EXPECT_EQ(themeChanges, std::vector<KSTheme>{KSTheme::Korvel});
}

TEST_F(KSUserModelTest, WithoutAThemeModelTheNameIsStoredAndToldThenTheSetterFails)
{
    ServiceLocator::instance().unregister<KSThemeModel>();
    KSUserModel user;
    int told = 0;
    user.addListener(&context, [&] { ++told; });
    // The name is stored and told before the theme lookup, which throws here because the locator
    // holds no KSThemeModel.
    EXPECT_ANY_THROW(user.setCustomerName("Korvel"));
    EXPECT_EQ(user.customerName(), "Korvel");
    EXPECT_EQ(told, 1);
}

TEST_F(KSUserModelTest, TheCloneForTheWorkerIsAPlainSessionModel)
{
    KSUserModel user;
    user.setSessionId("secret");
    user.setCustomerName("QD");
    const std::shared_ptr<KSApiUserModel> copy = user.clone();
    EXPECT_EQ(copy->customerName(), "QD");
    EXPECT_EQ(copy->sessionId(), "secret");
    // The copy carries the session id and customer name but is no QObject.
    EXPECT_EQ(dynamic_cast<QObject*>(copy.get()), nullptr);
}
