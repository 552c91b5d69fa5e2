/*
 * Tests the model's loading on the thread pool through an injected asset reader. The cases cover
 * name normalisation, skipping a name that is current, fallback to the default on any failure,
 * behaviour after dispose and after destruction, and dropping an old load. FakeAssets serves a map
 * of paths and records each request under a mutex. The record is shared by pointer, so a reader
 * still running after its test can use it. settled() waits, while processing events, until no load
 * is pending, which gives onLoaded its chance to run.
 */
#include "tessel_desktop/core/models/ks_desktop_configuration_model.h"

#include "ks_testing/log_capture.h"

#include "ks_platform/exception.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

using namespace ks;

// Placed in the Qt namespace so argument-dependent lookup lets gtest print QString values as
// quoted text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace
{

// The string form of the model's initial configuration; the first test expects this form from the
// embedded assets as well.
const char* const kInitial = R"({"public":{"header":[],"desktop":[],"footer":[]},)"
                             R"("private":{"header":[],"desktop":[],"footer":[]},"filetypes":[]})";

// Assets by path, read on the pool thread; records every path asked for. A load may still call the
// reader after the test is over (a model destroyed while loading), so the reader shares the assets.
class FakeAssets
{
public:
    explicit FakeAssets(std::map<QString, QByteArray> assets)
        : m_record(std::make_shared<Record>())
    {
        m_record->assets = std::move(assets);
    }

    KSDesktopConfigurationModel::AssetReader reader()
    {
        // Captures the shared record by value, keeping it alive while a pool thread may still call
        // the reader.
        return [record = m_record](const QString& path) {
            // The reader runs on a pool thread while requests() runs on the test thread, so both
            // take the lock.
            std::lock_guard lock(record->mutex);
            record->requests.push_back(path);
            const auto it = record->assets.find(path);
            if (it == record->assets.end())
                throw Exception("No asset \"" + path.toStdString() + "\".");
            return it->second;
        };
    }

    std::vector<QString> requests() const
    {
        std::lock_guard lock(m_record->mutex);
        // Returns a copy taken under the lock.
        return m_record->requests;
    }

private:
    struct Record
    {
        std::mutex mutex;
        std::map<QString, QByteArray> assets;
        std::vector<QString> requests;
    };
    std::shared_ptr<Record> m_record;
};

// Spells out the asset path separately from assetPath, so a change in the model's path shows up as
// failed lookups.
QString path(const char* name)
{
    return QStringLiteral("assets/configuration/desktop/") + QString::fromLatin1(name) + QStringLiteral(".json");
}

bool settled(const KSDesktopConfigurationModel& model)
{
    // Fails after 5000 ms if a load never ends.
    return QTest::qWaitFor([&] { return !model.isLoading(); }, 5000);
}

class ConfigurationModelTest : public ::testing::Test
{
protected:
    void listen(KSDesktopConfigurationModel& model)
    {
        // Counts each notification; context is passed as the listener's owner.
        model.addListener(&context, [this] { ++notifications; });
    }

    QObject context;
    int notifications = 0;
    FakeAssets assets{{
        {path("default_config"), R"({"name":"default"})"},
        {path("two_words"), R"({"name":"two words"})"},
        {path("korvel"), R"({"name":"korvel"})"},
        {path("not_json"), "<html>error</html>"},
        {path("a_list"), "[1,2]"},
        {path("a_text"), R"("text")"},
    }};
};

} // namespace

TEST(KSDesktopConfigurationModel, LoadsTheEmbeddedConfigurations)
{
    // The default constructor reads the application's embedded resources.
    KSDesktopConfigurationModel model;
    EXPECT_EQ(model.configurationName(), "");
    EXPECT_EQ(model.configuration().toString(), kInitial);

    QObject context;
    int notifications = 0;
    model.addListener(&context, [&] { ++notifications; });

    model.loadConfig();
    EXPECT_EQ(model.configurationName(), "default_config");
    EXPECT_EQ(notifications, 0); // the load completes later
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(notifications, 1);
    // The embedded default has the initial shape, so only the notification count shows that the
    // load happened.
    EXPECT_EQ(model.configuration().toString(), kInitial);

    model.loadConfig("Korvel");
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.configurationName(), "korvel");
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(model.configuration().toString(), kInitial);
}

TEST_F(ConfigurationModelTest, TheNameIsLowerCasedWithBlanksAsUnderscores)
{
    KSDesktopConfigurationModel model(assets.reader());
    listen(model);

    model.loadConfig("Two Words");
    EXPECT_EQ(model.configurationName(), "two_words");
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.configuration().getString("name"), "two words");
    EXPECT_EQ(notifications, 1);

    // The same name in other capitals is loaded already.
    model.loadConfig("TWO words");
    model.loadConfig("two_words");
    // False at once, which proves neither call started a load.
    EXPECT_FALSE(model.isLoading());
    ASSERT_TRUE(settled(model));
    // Only the first load ever reached the reader.
    EXPECT_EQ(assets.requests(), std::vector<QString>{path("two_words")});
    EXPECT_EQ(notifications, 1);
}

TEST_F(ConfigurationModelTest, AnEmptyNameOrNoNameLoadsTheDefaultOnce)
{
    KSDesktopConfigurationModel model(assets.reader());
    listen(model);
    model.loadConfig();
    // These two normalise to "default_config", which became current with the first call.
    model.loadConfig();
    model.loadConfig("");
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.configurationName(), "default_config");
    EXPECT_EQ(model.configuration().getString("name"), "default");
    EXPECT_EQ(assets.requests(), std::vector<QString>{path("default_config")});
    EXPECT_EQ(notifications, 1);
}

TEST_F(ConfigurationModelTest, AConfigurationThatCannotBeLoadedFallsBackToTheDefault)
{
    // Each pair is a customer name and its normal form; every case must end on the default.
    const std::pair<const char*, const char*> cases[] = {
        {"Unknown Customer", "unknown_customer"}, // no such asset
        {"not json", "not_json"}, // not JSON
        {"A List", "a_list"}, // JSON, but no object
        {"a text", "a_text"},
        {"../default_config", "../default_config"}, // no file name of the configuration folder
        {"a/../korvel", "a/../korvel"},
    };
    for (const auto& [customer, normalized] : cases) {
        // Fresh assets for each case, so requests() only holds that case's paths.
        FakeAssets fresh({
            {path("default_config"), R"({"name":"default"})"},
            {path("korvel"), R"({"name":"korvel"})"},
            {path("not_json"), "<html>error</html>"},
            {path("a_list"), "[1,2]"},
            {path("a_text"), R"("text")"},
        });
        KSDesktopConfigurationModel model(fresh.reader());
        // Captures the log so the fallback warning can be checked.
        ks::testing::LogCapture log;
        model.loadConfig(customer);
        // Until the load ends, the name is the one asked for.
        EXPECT_EQ(model.configurationName(), normalized) << customer;
        ASSERT_TRUE(settled(model)) << customer;
        EXPECT_EQ(model.configurationName(), "default_config") << customer;
        EXPECT_EQ(model.configuration().getString("name"), "default") << customer;
        EXPECT_EQ(fresh.requests().back(), path("default_config")) << customer;
        // A name refused by isAssetName never reaches the reader, so only the failed path and the
        // default may appear.
        for (const QString& request : fresh.requests())
            EXPECT_TRUE(request == path(normalized) || request == path("default_config"))
                << customer << ": " << request.toStdString();
        const auto warnings = log.lines("KSDesktopConfigurationModel");
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& line) {
            return line.starts_with("WARNING: Cannot load the desktop configuration");
        })) << customer;
    }
}

TEST(KSDesktopConfigurationModel, WhenTheDefaultFailsTooTheConfigurationStays)
{
    // There is no default asset, so every fallback fails as well.
    FakeAssets assets({{path("korvel"), R"({"name":"korvel"})"}});
    KSDesktopConfigurationModel model(assets.reader());
    QObject context;
    int notifications = 0;
    model.addListener(&context, [&] { ++notifications; });

    model.loadConfig("Korvel");
    ASSERT_TRUE(settled(model));
    ASSERT_EQ(notifications, 1);

    // "nobody" fails and its fallback to the default fails. The second fallback finds
    // "default_config" current and returns, so the configuration stays korvel.
    model.loadConfig("Nobody");
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.configurationName(), "default_config");
    EXPECT_EQ(model.configuration().getString("name"), "korvel");
    EXPECT_EQ(notifications, 1);

    // The default is current now: asking for it again loads nothing; another failure tries it again.
    model.loadConfig();
    // The name "nobody_else" differs from "default_config", so its fallback reads the default
    // again.
    model.loadConfig("Nobody Else");
    ASSERT_TRUE(settled(model));
    // The five requests in order: korvel, then each failed name followed by its default attempt.
    EXPECT_EQ(assets.requests(),
              (std::vector<QString>{path("korvel"), path("nobody"), path("default_config"), path("nobody_else"),
                                    path("default_config")}));
    EXPECT_EQ(model.configurationName(), "default_config");
    EXPECT_EQ(model.configuration().getString("name"), "korvel");
    EXPECT_EQ(notifications, 1);
}

TEST_F(ConfigurationModelTest, ALoadThatEndsAfterDisposeChangesNothing)
{
    KSDesktopConfigurationModel model(assets.reader());
    listen(model);
    model.loadConfig("Korvel");
    // Disposed while the load is still on the pool.
    model.dispose();
    EXPECT_TRUE(model.isDisposed());
    // Still settles, because onLoaded counts down before it checks for dispose.
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(model.configuration().toString(), kInitial);

    // A disposed model starts no load.
    model.loadConfig("Two Words");
    // loadConfig returns before touching the name or the pending count.
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(model.configurationName(), "korvel");

    // A model destroyed while loading is simply gone.
    auto destroyed = std::make_unique<KSDesktopConfigurationModel>(assets.reader());
    destroyed->loadConfig("Two Words");
    // Destroyed with its load still pending.
    destroyed.reset();
    // Its load ends on the pool, and the reply is dropped here.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    QCoreApplication::processEvents();
}

TEST(KSDesktopConfigurationModel, AnEarlierLoadThatEndsLateIsDropped)
{
    // The first load is held on the pool thread until the second one has been applied.
    std::promise<void> release;
    // Shared so the reader can hold its own copy of the future.
    std::shared_future<void> released = release.get_future().share();
    std::mutex mutex;
    int firstDone = 0;
    KSDesktopConfigurationModel model([&, released](const QString& asset) -> QByteArray {
        if (asset == path("first")) {
            // Capped at five seconds so the test cannot hang.
            released.wait_for(std::chrono::seconds(5));
            std::lock_guard lock(mutex);
            ++firstDone;
            // Runs only after release, when the second load has already been applied.
            throw Exception("No asset.");
        }
        if (asset == path("second"))
            return R"({"name":"second"})";
        return R"({"name":"default"})";
    });
    QObject context;
    int notifications = 0;
    model.addListener(&context, [&] { ++notifications; });

    model.loadConfig("first");
    // The two loads get serials 1 and 2, and the second ends while the first is still held.
    model.loadConfig("second");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications == 1; }, 5000));
    EXPECT_EQ(model.configuration().getString("name"), "second");

    // The first load now fails; being out of date, it neither falls back nor notifies.
    release.set_value();
    // Waits for the first load's onLoaded, which drops it because serial 1 no longer matches 2.
    ASSERT_TRUE(settled(model));
    {
        std::lock_guard lock(mutex);
        // Shows the first reader really ran to its end before being dropped.
        EXPECT_EQ(firstDone, 1);
    }
    // No fallback to "default_config" happened.
    EXPECT_EQ(model.configurationName(), "second");
    EXPECT_EQ(model.configuration().getString("name"), "second");
    EXPECT_EQ(notifications, 1);
}
