#pragma once

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_widgets/services/ks_depot_client.h"

#include "ks_platform/semver.h"
#include "ks_platform/stop_token.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ks
{

class ICpuArchitectureProbe;

// One update check of the footer against the package server. It asks for the newest version of
// the running package; when that is newer and the server holds an installer of it for this
// machine, it hands the link (the package's page) and its label ("Download <version>") to
// `onLink`. After the version query has been answered it sends the usage record. Every failure
// ends the check quietly (a FINE record on the logger "KSDepotVersion"); nothing is retried.
//
// The requests run on the thread pool; everything else, `onLink` included, on the thread of the
// object. Destroying the object, or the end of the application's event loop, aborts the requests
// under way and drops their outcome.
class KSDepotCheck : public QObject
{
    Q_OBJECT

public:
    // What the check needs, read on the user-interface thread before it starts.
    struct Inputs
    {
        KSDepotClient client;
        KSBuildVersion buildVersion;
        // The operating-system user, "--" when unknown.
        std::string userName;
        std::string hostName;
        // Null: the CPU architecture service.
        std::shared_ptr<ICpuArchitectureProbe> cpuProbe;
    };

    // The newest release named by a version query's reply, when it is newer than the running one.
    struct Release
    {
        Version newest;
        // The name of the installer for this machine.
        std::string installerFile;
    };

    using OnLink = std::function<void(const std::string& url, const std::string& label)>;

    KSDepotCheck(Inputs inputs, OnLink onLink, QObject* parent = nullptr);
    ~KSDepotCheck() override;

    // Sends the version query; without a configured package server nothing at all is sent.
    void start();

    // Requests sent whose outcome has not been handled yet; 0 once the check has ended.
    int requestsUnderWay() const { return m_underWay; }

signals:
    // The outcome of the last request under way has been handled: the check has ended.
    void finished();

public:
    // The release to offer for the body of a version query: none when the body is no object, has
    // no text at latest.pubspec.version, or names a version that is not newer than
    // `runningVersion`. Fails when a version cannot be read or no installer name can be formed.
    static std::optional<Release>
    newerRelease(const nlohmann::json& body, const std::string& runningVersion, ICpuArchitectureProbe* probe);

    // The text after the last blank of a version text ("Version 0.0.12" gives "0.0.12").
    static std::string versionNumber(const std::string& versionText);

private:
    // Runs `task` on the pool and `handle` with its outcome here, counting it as under way.
    template <class Task, class Handle>
    void underWay(Task task, Handle handle);
    void onVersionReply(const KSDepotClient::Reply& reply);
    void checkResponse(const nlohmann::json& body);
    void onInstallerReply(const KSDepotClient::Reply& reply, const Version& newest);
    void setLink(const Version& newest);
    void sendRecord();

    Inputs m_inputs;
    OnLink m_onLink;
    StopSource m_stop;
    int m_underWay = 0;
};

} // namespace ks
