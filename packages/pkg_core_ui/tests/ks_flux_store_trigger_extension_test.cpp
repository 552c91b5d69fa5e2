/*
 * Tests that triggerOnActionV2 runs a store's handler for each action payload only once microtasks
 * drain, follows each handler run with an announcement on the store's change stream, and drops
 * payloads whose store has been destroyed. NamesStore writes each handled payload to a log that
 * the caller owns, so a test can still read it after the store is gone.
 */
#include "pkg_core_ui/extensions/ks_flux_store_trigger_extension.h"

#include "ks_platform/microtasks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ks::Microtasks;

namespace
{

// Returns the source stream untouched, so every announcement the store makes reaches listeners of
// changes() one for one.
class PassThrough : public ks::StreamTransformer<ks::KSStore*>
{
public:
    ks::Stream<ks::KSStore*> bind(ks::Stream<ks::KSStore*> source) const override { return source; }
};

// A store that names what happens to it in a list that outlives it.
class NamesStore : public ks::KSStore
{
public:
    NamesStore(ks::KSAction<std::string>& add, std::vector<std::string>& log)
        : KSStore(PassThrough())
        , m_log(log)
    {
        ks::triggerOnActionV2(*this, add, [this](const std::string& name) { m_log.push_back("handled " + name); });
    }

private:
    std::vector<std::string>& m_log;
};

} // namespace

TEST(KSFluxStoreTriggerExtension, HandlesEachPayloadThenAnnouncesTheStore)
{
    ks::KSAction<std::string> add;
    std::vector<std::string> log;
    NamesStore store(add, log);
    auto changes = store.changes().listen(
        [&](ks::KSStore* changed) { log.push_back(changed == &store ? "announced" : "announced another store"); });

    add("a");
    add("b");
    EXPECT_TRUE(log.empty());
    Microtasks::drain();
    // The order is handled a, announced, handled b, announced: each payload is handled and
    // announced before the next one is handled.
    EXPECT_EQ(log, (std::vector<std::string>{"handled a", "announced", "handled b", "announced"}));
}

TEST(KSFluxStoreTriggerExtension, PayloadsThatFallDueAfterTheStoreIsGoneAreDropped)
{
    ks::KSAction<std::string> add; // outlives the store, which keeps no subscription to cancel
    std::vector<std::string> log;
    auto store = std::make_unique<NamesStore>(add, log);
    add("pending");
    store.reset();
    add("after");
    Microtasks::drain();
    EXPECT_TRUE(log.empty());
    // The action still counts the store's one listener after the store is gone, so the payloads
    // are dropped inside that listener rather than by unsubscribing it.
    EXPECT_EQ(add.listenerCount(), 1u);
}
