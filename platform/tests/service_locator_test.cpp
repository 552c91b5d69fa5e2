/*
 * Tests ks::ServiceLocator, a registry of shared objects looked up by type, with a separate
 * instance for each thread. The fixture takes the instance of the test's thread and resets it
 * after each test, so registrations do not carry over to the next test.
 */
#include "ks_platform/exception.h"
#include "ks_platform/service_locator.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

struct IGreeter
{
    virtual ~IGreeter() = default;
    virtual std::string greet() const = 0;
};

struct Greeter : IGreeter
{
    std::string greet() const override { return "hello"; }
};

class ServiceLocatorTest : public ::testing::Test
{
protected:
    void TearDown() override { ks::ServiceLocator::instance().reset(); }
    ks::ServiceLocator& locator = ks::ServiceLocator::instance();
};

} // namespace

TEST_F(ServiceLocatorTest, OneObjectUnderItsTypeAndAnInterface)
{
    auto greeter = std::make_shared<Greeter>();
    // The same object is registered under IGreeter and under Greeter; the two entries are
    // independent, as unregister shows.
    locator.registerSingleton<IGreeter>(greeter);
    locator.registerSingleton(greeter);
    EXPECT_EQ(locator.get<IGreeter>()->greet(), "hello");
    EXPECT_EQ(locator.get<Greeter>().get(), greeter.get());
    EXPECT_TRUE(locator.isRegistered<IGreeter>());

    // A const-qualified lookup finds the entry registered under the unqualified type.
    EXPECT_EQ(locator.get<const IGreeter>().get(), greeter.get());

    locator.unregister<IGreeter>();
    EXPECT_FALSE(locator.isRegistered<IGreeter>());
    EXPECT_TRUE(locator.isRegistered<Greeter>());
}

TEST_F(ServiceLocatorTest, MissingAndDoubleRegistrationsFailNamingTheType)
{
    try {
        locator.get<IGreeter>();
        FAIL();
    } catch (const ks::Exception& e) {
        // The message names the type without its namespace.
        EXPECT_STREQ(e.what(), "ServiceLocator: no object of type IGreeter is registered.");
    }
    locator.registerSingleton(std::make_shared<Greeter>());
    // A second registration under a type already present throws.
    EXPECT_THROW(locator.registerSingleton(std::make_shared<Greeter>()), ks::Exception);
}

TEST_F(ServiceLocatorTest, RegistrationsBelongToTheirThread)
{
    locator.registerSingleton(std::make_shared<Greeter>());
    bool seenOnOtherThread = true;
    // instance() on another thread returns that thread's own locator, which is empty.
    std::thread([&] { seenOnOtherThread = ks::ServiceLocator::instance().isRegistered<Greeter>(); }).join();
    EXPECT_FALSE(seenOnOtherThread);
}
