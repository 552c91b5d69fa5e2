/*
 * Tests placing and finding provided values on a QObject tree: nearest-first lookup by exact type,
 * the text of a missing-provider failure, ordered creation in a KSMultiProvider, the NullProvider
 * fallback, and disposal of created notifiers when the host is destroyed.
 */
#include "pkg_state_management/extensions/read_context.h"
#include "pkg_state_management/ks_change_notifier.h"
#include "pkg_state_management/ks_multi_provider.h"
#include "pkg_state_management/ks_provider.h"

#include "ks_testing/log_capture.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ks::KSMultiProvider;
using ks::KSProvider;

namespace
{

struct Named
{
    std::string name;
};

class BaseModel : public ks::KSChangeNotifier
{ };

class DerivedModel : public BaseModel
{ };

// Never provided in any test here, so reading it always takes the not-found path.
class BusyProvider
{ };

// Writes its name into a shared list when disposed; fails instead when asked to.
class DisposeProbe : public BaseModel
{
public:
    DisposeProbe(std::string name, std::vector<std::string>& log, bool fails = false)
        : m_name(std::move(name))
        , m_log(log)
        , m_fails(fails)
    { }
    // BaseModel::dispose runs before the throw, so a failing probe still counts as disposed but
    // never adds its name to the log.
    void dispose() override
    {
        BaseModel::dispose();
        if (m_fails)
            throw std::runtime_error(m_name + " refused");
        m_log.push_back(m_name);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_fails;
};

// Every call of the create returns the same given pointer. dispose defaults to off, as for values
// handed in from elsewhere.
template <class T>
KSProvider<T> providerOf(std::shared_ptr<T> value, bool dispose = false)
{
    return KSProvider<T>([value](QObject*) { return value; }, dispose);
}

std::string readFailure(const QObject* context)
{
    // Returns the exception's text when the read fails and "found" otherwise, so a test compares
    // one string.
    try {
        ks::read<BusyProvider>(context);
    } catch (const ks::ProviderNotFoundException& e) {
        return e.toString();
    }
    return "found";
}

} // namespace

TEST(KSProvider, ReadTakesTheNearestProviderOfExactlyTheType)
{
    QWidget root;
    auto* page = new QWidget(&root);
    auto* leaf = new QWidget(page);
    providerOf(std::make_shared<Named>(Named{"outer"})).attachTo(&root);
    providerOf(std::make_shared<Named>(Named{"inner"})).attachTo(page);
    // Placed under typeid(DerivedModel) only; the checks below rely on that.
    providerOf(std::make_shared<DerivedModel>()).attachTo(&root);

    // leaf has no provider of its own, so the lookup climbs to page, whose "inner" shadows root's
    // "outer".
    EXPECT_EQ(ks::read<Named>(leaf)->name, "inner");
    EXPECT_EQ(ks::read<Named>(page)->name, "inner");
    EXPECT_EQ(ks::read<Named>(&root)->name, "outer");
    EXPECT_NE(KSProvider<DerivedModel>::maybeOf(leaf), nullptr);
    EXPECT_EQ(KSProvider<BaseModel>::maybeOf(leaf), nullptr); // a subtype does not serve a read of its base
    EXPECT_EQ(KSProvider<Named>::maybeOf(nullptr), nullptr);
}

TEST(KSProvider, AMissingProviderFailsWithTheTypesName)
{
    QWidget root;
    auto* leaf = new QWidget(&root);
    EXPECT_EQ(readFailure(leaf), "Provider not found: BusyProvider");
    // read throws the same not-found text for a null context as for an empty tree.
    EXPECT_EQ(readFailure(nullptr), "Provider not found: BusyProvider");
    EXPECT_EQ(KSProvider<BusyProvider>::maybeOf(leaf), nullptr);
}

TEST(KSMultiProvider, CreatesInOrderSoALaterCreateReadsAnEarlierValue)
{
    QWidget root;
    auto* view = new QWidget(&root);
    std::vector<std::string> created;
    KSMultiProvider({
                        KSProvider<Named>(
                            [&](QObject*) {
                                created.push_back("first");
                                return std::make_shared<Named>(Named{"first"});
                            },
                            false),
                        KSProvider<std::string>(
                            [&](QObject* context) {
                                created.push_back("second");
                                // When this runs, only "first" is on root, so the read sees it and
                                // not the later "shadowing" entry.
                                return std::make_shared<std::string>("after " + ks::read<Named>(context)->name);
                            },
                            false),
                        providerOf(std::make_shared<Named>(Named{"shadowing"})),
                    })
        .attachTo(&root);

    // Only two creates are counted, because the third entry's create comes from providerOf and
    // records nothing.
    EXPECT_EQ(created, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(*ks::read<std::string>(view), "after first");
    EXPECT_EQ(ks::read<Named>(view)->name, "shadowing"); // the later entry is the nearer one
}

TEST(KSMultiProvider, AnEmptyListStillPlacesOneNullProvider)
{
    QWidget root;
    KSMultiProvider({}).attachTo(&root);
    EXPECT_NE(KSProvider<ks::detail::NullProvider>::maybeOf(&root), nullptr);
}

TEST(KSProvider, TheHostsEndDisposesItsCreatedNotifiersNewestFirstAndLogsAFailure)
{
    ks::testing::LogCapture log;
    std::vector<std::string> disposed;
    auto given = std::make_shared<DisposeProbe>("given", disposed);
    {
        QWidget root;
        // Five entries, newest last: a disposable probe, a failing probe provided as BaseModel, a
        // given probe with dispose off, a Named that is no notifier, and a probe provided as
        // KSChangeNotifier.
        KSMultiProvider(
            {
                KSProvider<DisposeProbe>([&](QObject*) { return std::make_shared<DisposeProbe>("first", disposed); },
                                         true),
                KSProvider<BaseModel>(
                    [&](QObject*) { return std::make_shared<DisposeProbe>("failing", disposed, true); }, true),
                providerOf(given, false),
                KSProvider<Named>([](QObject*) { return std::make_shared<Named>(); }, true),
                KSProvider<ks::KSChangeNotifier>(
                    [&](QObject*) { return std::make_shared<DisposeProbe>("last", disposed); }, true),
            })
            .attachTo(&root);
    }
    // Destroying root disposes newest first. "last" goes first. Named is no notifier, and "given"
    // has dispose off. "failing" throws before it logs its name, and "first" comes last.
    EXPECT_EQ(disposed, (std::vector<std::string>{"last", "first"}));
    EXPECT_FALSE(given->isDisposed());
    // The failure is logged under the provided type, BaseModel, not DisposeProbe, and it does not
    // stop the later disposal of "first".
    EXPECT_EQ(log.lines("KSProvider"),
              std::vector<std::string>{"SEVERE: Disposing the provided BaseModel failed: failing refused"});
}
