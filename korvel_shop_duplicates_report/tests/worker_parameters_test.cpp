/*
 * Checks that the worker parameters reject any missing field, and that clone() gives a copy in
 * which the configuration, event bus, user model and back-end object are separate objects with
 * equal values. In that copy the send port compares equal and the general texts are the very same
 * object. Fields builds one fully populated set of arguments, which each test adjusts before
 * calling make().
 */
#include "report_test_support.h"

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text_nl.h"

#include "pkg_simple_runner/l10n/simple_runner_text_en.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/io/vertx_event_bus_stomp.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include <gtest/gtest.h>

using korvel::KorvelShopDuplicatesReportWorkerParameters;
using korvel::testing::configurationFor;

namespace
{

// Holds one valid value for every constructor argument, so a test can clear exactly one of them or
// point the port at a real receiver.
struct Fields
{
    ks::SendPort port;
    std::shared_ptr<const ks::SimpleRunnerText> text = std::make_shared<const ks::SimpleRunnerTextEn>();
    std::shared_ptr<ks::Tessel> tessel = std::make_shared<ks::Tessel>();
    std::shared_ptr<ks::IConfiguration> configuration = configurationFor("http://tessel.invalid");
    std::shared_ptr<ks::VertxEventBus> eventBus = std::make_shared<ks::VertxEventBusSTOMP>();
    std::shared_ptr<ks::KSApiUserModel> userModel = std::make_shared<ks::KSApiUserModel>();
    std::filesystem::path file = "/home/anna/Downloads/Korvel_shop_report.txt";
    std::shared_ptr<const korvel::KorvelShopDuplicatesReportText> reportText
        = std::make_shared<const korvel::KorvelShopDuplicatesReportTextNl>();

    // Brace-initialises the eight-argument constructor, so any rejection throws from this call.
    KorvelShopDuplicatesReportWorkerParameters make() const
    {
        return {port, text, tessel, configuration, eventBus, userModel, file, reportText};
    }
};

} // namespace

TEST(KorvelShopDuplicatesReportWorkerParameters, TheWorkersCopyHoldsItsOwnObjectsWithTheSameValues)
{
    ks::ReceivePort receiver;
    Fields fields;
    // Replaces the default-constructed port with one taken from a receiver, so the send-port
    // comparison after cloning is made on a real port.
    fields.port = receiver.sendPort();
    fields.userModel->setSessionId("s-1");
    fields.userModel->setUserId("#5:1");
    const auto original = fields.make();

    const auto cloned = original.clone();
    // clone() returns the base type; a reference dynamic_cast throws std::bad_cast if the copy is
    // not of the derived type, which fails the test.
    const auto& copy = dynamic_cast<const KorvelShopDuplicatesReportWorkerParameters&>(*cloned);
    EXPECT_TRUE(copy.sendPort() == original.sendPort());
    // Compared by address: the copy shares the texts object instead of holding its own.
    EXPECT_EQ(&copy.text(), &original.text());
    EXPECT_NE(copy.tessel(), original.tessel());
    EXPECT_NE(copy.configuration(), original.configuration());
    EXPECT_EQ(copy.configuration()->restUrl(), "http://tessel.invalid");
    EXPECT_NE(copy.eventBus(), original.eventBus());
    // The cloned event bus keeps its concrete STOMP type.
    EXPECT_NE(dynamic_cast<ks::VertxEventBusSTOMP*>(copy.eventBus().get()), nullptr);
    EXPECT_NE(copy.userModel(), original.userModel());
    EXPECT_EQ(copy.userModel()->sessionId(), "s-1");
    EXPECT_EQ(copy.userModel()->userId(), "#5:1");
    EXPECT_EQ(copy.file(), fields.file);
    EXPECT_EQ(copy.reportText().validate(), "Valideren");

    // What the window changes after the hand-over stays on its side.
    original.userModel()->setSessionId("s-2");
    EXPECT_EQ(copy.userModel()->sessionId(), "s-1");
}

TEST(KorvelShopDuplicatesReportWorkerParameters, EveryFieldIsRequired)
{
    const std::pair<const char*, std::function<void(Fields&)>> cases[] = {
        {"tessel", [](Fields& f) { f.tessel.reset(); }},
        {"configuration", [](Fields& f) { f.configuration.reset(); }},
        {"eventBus", [](Fields& f) { f.eventBus.reset(); }},
        {"userModel", [](Fields& f) { f.userModel.reset(); }},
        {"file", [](Fields& f) { f.file.clear(); }},
        {"reportText", [](Fields& f) { f.reportText.reset(); }},
        {"text", [](Fields& f) { f.text.reset(); }},
    };
    // A fresh Fields for each case keeps every other argument valid, so the throw can only come
    // from the cleared one, and the case name is streamed into the failure message. The derived
    // constructor does not check text itself, so that case depends on ks::WorkerParameters.
    for (const auto& [name, clear] : cases) {
        Fields fields;
        clear(fields);
        EXPECT_ANY_THROW(fields.make()) << name;
    }
}
