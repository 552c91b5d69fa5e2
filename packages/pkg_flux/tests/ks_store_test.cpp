/*
 * Tests that KSStore::trigger hands the store's own pointer to listeners of changes() at once,
 * with no draining, and reaches only those subscribed at that moment. CounterStore passes an
 * identity transformer, so the test sees the store's stream unaltered.
 */
#include "pkg_flux/ks_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class PassThrough : public ks::StreamTransformer<ks::KSStore*>
{
public:
    ks::Stream<ks::KSStore*> bind(ks::Stream<ks::KSStore*> source) const override { return source; }
};

class CounterStore : public ks::KSStore
{
public:
    CounterStore()
        : KSStore(PassThrough())
    { }
};

} // namespace

TEST(KSStore, TriggerAnnouncesTheStoreToEveryCurrentListenerOnly)
{
    CounterStore store;
    store.trigger(); // nobody listens: not kept

    std::vector<std::string> seen;
    auto first = store.changes().listen([&](ks::KSStore* s) { seen.push_back(s == &store ? "first" : "?"); });
    auto second = store.changes().listen([&](ks::KSStore*) { seen.push_back("second"); });
    EXPECT_TRUE(seen.empty());
    store.trigger();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));

    first.cancel();
    store.trigger();
    second.cancel();
    store.trigger();
    // The trigger after both cancels added nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "second"}));

    auto again = store.changes().listen([&](ks::KSStore*) { seen.push_back("again"); });
    store.trigger();
    EXPECT_EQ(seen.back(), "again");
}
