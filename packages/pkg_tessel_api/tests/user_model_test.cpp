/*
 * Unit tests of KSApiUserModel's listeners, emptiness, text form and cloning, each on a fresh
 * model with no fixture or service locator.
 */
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include <gtest/gtest.h>

using ks::KSApiUserModel;

TEST(KSApiUserModel, EverySetterNotifiesAtOnceAlsoWithoutAChange)
{
    KSApiUserModel model;
    std::vector<std::string> seen;
    // The listener reads both customer names at the moment it is called, so each entry shows the
    // model's state right after one setter.
    model.addListener([&] { seen.push_back(model.customerName() + "/" + model.realCustomerName()); });
    model.setSessionId("sid");
    model.setUserId("#2:1");
    model.setUserName("jan");
    model.setCustomerId("#1:1");
    model.setCustomerName("Korvel");
    model.setRealCustomerId("#1:1");
    model.setRealCustomerName("Korvel");
    // This repeats an unchanged value. There are eight setter calls and eight entries: the first
    // four setters leave both names empty ("/"), setCustomerName and setRealCustomerId give
    // "Korvel/", and both setRealCustomerName calls give "Korvel/Korvel".
    model.setRealCustomerName("Korvel");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"/", "/", "/", "/", "Korvel/", "Korvel/", "Korvel/Korvel", "Korvel/Korvel"}));
}

TEST(KSApiUserModel, ARemovedListenerHearsNothing)
{
    KSApiUserModel model;
    int count = 0;
    const auto id = model.addListener([&] { ++count; });
    model.setUserId("a");
    model.removeListener(id);
    model.setUserId("b");
    // Only the first setUserId is counted; after removal the id no longer reaches the listener.
    EXPECT_EQ(count, 1);
}

TEST(KSApiUserModel, AListenerRemovedDuringANotificationIsNotCalledAfterwards)
{
    // The first listener closes a view, which removes the view's listener: the closed view must not
    // hear the change it is no longer there for. A listener added meanwhile hears the next one.
    KSApiUserModel model;
    std::vector<std::string> seen;
    KSApiUserModel::ListenerId viewListener = 0;
    bool added = false;
    model.addListener([&] {
        seen.push_back("closer");
        // On the second notification the view's listener is already gone, so removing the same id
        // again must not disturb the others.
        model.removeListener(viewListener);
        // The flag limits this to a single added listener; otherwise every notification would add
        // one more, and "new" would appear more than once.
        if (!added) {
            added = true;
            model.addListener([&] { seen.push_back("new"); });
        }
    });
    viewListener = model.addListener([&] { seen.push_back("view"); });
    model.setUserId("a");
    model.setUserId("b");
    // First change: "closer" runs and the view is skipped. The listener added during it is not
    // called. Second change: "closer" runs, then "new".
    EXPECT_EQ(seen, (std::vector<std::string>{"closer", "closer", "new"}));
}

TEST(KSApiUserModel, IsEmptyWhileTheUserIdIsBlank)
{
    KSApiUserModel model;
    EXPECT_TRUE(model.isEmpty());
    // A user id made only of spaces still counts as empty.
    model.setUserId("   ");
    EXPECT_TRUE(model.isEmpty());
    model.setUserId("#2:1");
    EXPECT_TRUE(model.isNotEmpty());
}

TEST(KSApiUserModel, TheTextFormLeavesTheSessionIdOut)
{
    KSApiUserModel model;
    model.setSessionId("secret-session");
    model.setUserId("#2:1");
    model.setUserName("jan");
    model.setCustomerId("#1:1");
    model.setCustomerName("Korvel");
    model.setRealCustomerId("#1:1");
    model.setRealCustomerName("Korvel");
    // The session id set above must not appear. The version is 0 and each of the three group sets
    // prints as "{}".
    EXPECT_EQ(model.toString(),
              "<KSApiUserModel(version=0,\nuserName=jan,\nuserId=#2:1,\ncustomerId=#1:1,\n"
              "customerName=Korvel,\nrealCustomerId=#1:1,\nrealCustomerName=Korvel,\n"
              "userGroups={},\neffectiveUserGroups={},\nprettyUserGroups={})");
}

TEST(KSApiUserModel, ACloneHasTheValuesButNotTheListeners)
{
    KSApiUserModel model;
    int count = 0;
    model.addListener([&] { ++count; });
    model.setSessionId("sid");
    model.setUserId("#2:1");
    const auto copy = model.clone();
    // The setters on the original notified its listener, so the count is reset before checking the
    // copy.
    count = 0;
    copy->setUserName("other");
    // The copy's setter reaches none of the original's listeners.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(copy->sessionId(), "sid");
    EXPECT_EQ(copy->userId(), "#2:1");
    // Changing the copy leaves the original's user name empty.
    EXPECT_EQ(model.userName(), "");
}
