#pragma once

// What the login dialog needs around it in a test: a loopback back-end, the service locator's
// configuration, application object, local event bus and locale model, a desktop configuration model
// with assets of any name, and a view on the bus as the login page is.

#include "tessel_desktop/base/dialogs/ks_login_dialog_state.h"
#include "tessel_desktop/core/configuration.h"
#include "tessel_desktop/core/io/local_event_bus.h"
#include "tessel_desktop/core/models/ks_desktop_configuration_model.h"

#include "pkg_core/interfaces/i_application.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_tessel_api/events/simple_info_event.h"

#include "ks_testing/stub_http_server.h"

#include "ks_platform_qt/locale_services.h"

#include "ks_platform/service_locator.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace ks::testing
{

// The application object: records each login it is told of, with what the dialog had done by then.
class RecordingApplication : public IApplication
{
public:
    struct Login
    {
        std::vector<std::string> arguments;
        QString configurationAtCall; // the desktop configuration's name when the login was handed on
        int eventsAtCall = 0; // logged-in events delivered by then
    };

    std::string getCookie(const std::string&) override { return {}; }
    void setCookie(const std::string&, const std::string&) override { }
    void doAuthenticate(const std::string& customerId,
                        const std::string& customerName,
                        const std::string& sessionId,
                        const std::string& userId,
                        const std::string& userName) override
    {
        if (!failure.empty())
            throw std::runtime_error(failure);
        logins.push_back({{customerId, customerName, sessionId, userId, userName},
                          model ? model->configurationName() : QString(),
                          events ? *events : 0});
    }

    std::vector<Login> logins;
    // Set: doAuthenticate fails with this text, as a fault of the program's own would.
    std::string failure;
    const KSDesktopConfigurationModel* model = nullptr;
    const int* events = nullptr;
};

// A view on the local event bus, as the login page is.
class BusListener
{
public:
    void EB_UserLoggedIn(const UserLoggedInEvent&)
    {
        ++loggedIn;
        configurationAtEvent = model ? model->configurationName() : QString();
        loginsAtEvent = application ? int(application->logins.size()) : 0;
    }
    void EB_Info(const SimpleInfoEvent&) { ++infos; }

    int loggedIn = 0;
    int infos = 0;
    QString configurationAtEvent;
    int loginsAtEvent = 0;
    const KSDesktopConfigurationModel* model = nullptr;
    const RecordingApplication* application = nullptr;
};

// Desktop configurations of any name; records which were asked for. A load runs on the thread pool
// and may still call the reader after the test is over, so the reader shares the record with it.
class AnyAssets
{
public:
    KSDesktopConfigurationModel::AssetReader reader()
    {
        return [record = m_record](const QString& path) {
            std::lock_guard lock(record->mutex);
            record->paths.push_back(path);
            return QByteArray(R"({"loaded":true})");
        };
    }
    std::vector<QString> paths() const
    {
        std::lock_guard lock(m_record->mutex);
        return m_record->paths;
    }

private:
    struct Record
    {
        std::mutex mutex;
        std::vector<QString> paths;
    };
    std::shared_ptr<Record> m_record = std::make_shared<Record>();
};

// Makes the stub answer every request with `reply`, but only once released: what the dialog shows
// while a request is on its way is seen without racing the reply. Every wait is bounded; the
// destructor releases.
class HeldReply
{
public:
    HeldReply(StubHttpServer& server, StubReply reply)
    {
        server.setHandler([gate = m_gate, reply = std::move(reply)](const StubRequest&) {
            std::unique_lock lock(gate->mutex);
            ++gate->arrived;
            gate->changed.notify_all();
            gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->open; });
            return reply;
        });
    }
    ~HeldReply() { release(); }
    HeldReply(const HeldReply&) = delete;
    HeldReply& operator=(const HeldReply&) = delete;

    // Waits until a request has reached the stub.
    bool waitForRequest() const
    {
        std::unique_lock lock(m_gate->mutex);
        return m_gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_gate->arrived > 0; });
    }
    void release()
    {
        std::lock_guard lock(m_gate->mutex);
        m_gate->open = true;
        m_gate->changed.notify_all();
    }

private:
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable changed;
        int arrived = 0;
        bool open = false;
    };
    // Shared with the stub's thread, which may outlive this object.
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

class LoginFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousDelay = KSLoginDialogState::setRequestDelay(std::chrono::milliseconds(20));
        configuration->setOptions({{"rest", server.url()}});
        ServiceLocator& locator = ServiceLocator::instance();
        locator.registerSingleton<IConfiguration>(configuration);
        locator.registerSingleton<IApplication>(application);
        locator.registerSingleton<LocalEventBus>(bus);
        locator.registerSingleton<KSLocaleModel>(localeModel);

        application->model = model.get();
        application->events = &listener.loggedIn;
        listener.model = model.get();
        listener.application = application.get();
        bus->UserEventHandling().OnUserLoggedIn(&listener, &BusListener::EB_UserLoggedIn);
        bus->connect(&listener, &BusListener::EB_Info);
    }

    void TearDown() override
    {
        bus->disconnect(&listener, &BusListener::EB_UserLoggedIn);
        bus->disconnect(&listener, &BusListener::EB_Info);
        ServiceLocator& locator = ServiceLocator::instance();
        locator.unregister<IConfiguration>();
        locator.unregister<IApplication>();
        locator.unregister<LocalEventBus>();
        locator.unregister<KSLocaleModel>();
        LocaleServices::clearDefaultLocale();
        KSLoginDialogState::setRequestDelay(m_previousDelay);
    }

    // Points the configuration at a port where nothing listens.
    void refuseConnections()
    {
        configuration->setOptions({{"rest", "http://127.0.0.1:" + std::to_string(StubHttpServer::unusedPort())}});
    }

    StubHttpServer server;
    std::shared_ptr<Configuration> configuration = std::make_shared<Configuration>();
    std::shared_ptr<RecordingApplication> application = std::make_shared<RecordingApplication>();
    std::shared_ptr<LocalEventBus> bus = std::make_shared<LocalEventBus>();
    std::shared_ptr<KSLocaleModel> localeModel = std::make_shared<KSLocaleModel>();
    AnyAssets assets;
    std::shared_ptr<KSDesktopConfigurationModel> model = std::make_shared<KSDesktopConfigurationModel>(assets.reader());
    BusListener listener;

private:
    std::chrono::milliseconds m_previousDelay{};
};

} // namespace ks::testing
