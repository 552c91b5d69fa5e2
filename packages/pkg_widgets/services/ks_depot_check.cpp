/*
 * Runs one update check against the package server: start() sends the version query, its reply
 * goes through newerRelease(), a newer version leads to the installer query, and an installer
 * found yields the page link through onLink. Every answered version query is followed by the usage
 * record. Each request passes through underWay(), which counts it, runs it on the pool and handles
 * its outcome on the object's thread, emitting finished() when the count is back to zero. All
 * tasks carry a token of the one StopSource, so the destructor or aboutToQuit stops them all.
 */
#include "pkg_widgets/services/ks_depot_check.h"

#include "pkg_pubspec/enums/installer_type.h"
#include "pkg_pubspec/models/ks_pubspec.h"
#include "pkg_pubspec/utils/yaml_writer.h"

#include "ks_platform/logger.h"
#include "ks_platform_qt/run_async.h"

#include <QCoreApplication>

#include <exception>

namespace ks
{
namespace
{

const Logger& logger()
{
    return Logger::get("KSDepotVersion");
}

// The update check is silent for the user: its failures are only worth a debugging line.
void debugPrint(const std::string& step, std::exception_ptr error)
{
    logger().fine(step + ": " + describeException(error));
}

// Null for a non-object or a missing key, so chained lookups such as member(member(body,
// "latest"), "pubspec") give null at any depth instead of throwing.
nlohmann::json member(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nlohmann::json() : *it;
}

} // namespace

KSDepotCheck::KSDepotCheck(Inputs inputs, OnLink onLink, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_onLink(std::move(onLink))
{
    // The global thread pool is waited for before the application's objects go: a request under
    // way must not hold up the end of the program.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_stop.requestStop(); });
}

template <class Task, class Handle>
void KSDepotCheck::underWay(Task task, Handle handle)
{
    ++m_underWay;
    runAsync(this, std::move(task), [this, handle = std::move(handle)](auto result) mutable {
        --m_underWay;
        // The count drops before handle runs, and handle may start new requests first: a version
        // reply takes 1 to 0, then the installer query and the record raise it to 2, so finished()
        // waits for them.
        handle(std::move(result));
        if (m_underWay == 0)
            emit finished();
    });
}

KSDepotCheck::~KSDepotCheck()
{
    // Every task holds a token of m_stop, so one request stops all requests under way.
    m_stop.requestStop();
}

std::string KSDepotCheck::versionNumber(const std::string& versionText)
{
    // No blank gives the text unchanged; a trailing blank gives an empty string ("1.0 " gives "").
    const auto space = versionText.rfind(' ');
    return space == std::string::npos ? versionText : versionText.substr(space + 1);
}

void KSDepotCheck::start()
{
    // Returns before anything is counted, so an unconfigured check, or one whose URL cannot be
    // formed, never emits finished().
    if (!m_inputs.client.isConfigured())
        return;
    std::string url;
    try {
        url = m_inputs.client.packageUrl(m_inputs.buildVersion.name());
    } catch (...) {
        debugPrint("version query", std::current_exception());
        return;
    }
    // The task copies the client and the URL, so it reads nothing of the object off its thread.
    underWay([client = m_inputs.client, url, stop = m_stop.token()] { return client.get(url, stop); },
             [this](AsyncResult<KSDepotClient::Reply> result) {
                 if (result.hasError()) {
                     // No usage record after a failed version query.
                     debugPrint("version query", result.error());
                     return;
                 }
                 onVersionReply(result.value());
             });
}

void KSDepotCheck::onVersionReply(const KSDepotClient::Reply& reply)
{
    // Any other status, or a body checkResponse fails on, still leads to the usage record.
    if (reply.status == 200) {
        try {
            checkResponse(reply.body);
        } catch (...) {
            // A failure here ends the search for a newer version, not the usage record.
            debugPrint("version check", std::current_exception());
        }
    }
    sendRecord();
}

std::optional<KSDepotCheck::Release>
KSDepotCheck::newerRelease(const nlohmann::json& body, const std::string& runningVersion, ICpuArchitectureProbe* probe)
{
    if (!body.is_object())
        return std::nullopt;
    const Version running = Version::parse(runningVersion);
    const nlohmann::json pubspec = member(member(body, "latest"), "pubspec");
    const nlohmann::json version = member(pubspec, "version");
    if (!version.is_string())
        return std::nullopt;
    Version newest = Version::parse(version.get<std::string>());
    // Only a strictly greater version is offered: running 0.0.12 against newest 0.0.12 gives none.
    if (!(running < newest))
        return std::nullopt;

    // The server's texts reach the manifest reader through the YAML writer, so a text holding
    // ": " or a line feed stays the one value it is.
    nlohmann::ordered_json manifest;
    manifest["name"] = member(pubspec, "name");
    manifest["version"] = version;
    manifest["description"] = member(pubspec, "description");
    const KSPubspec parsed = KSPubspec::fromString(YamlWriter().write(manifest));
    std::string file = parsed.getInstallerFile(fromPlatform("", probe), probe).string();
    return Release{std::move(newest), std::move(file)};
}

void KSDepotCheck::checkResponse(const nlohmann::json& body)
{
    // The build's version text may carry words before the number; only the last word is compared.
    const std::optional<Release> release
        = newerRelease(body, versionNumber(m_inputs.buildVersion.version()), m_inputs.cpuProbe.get());
    if (!release)
        return;
    const std::string url = m_inputs.client.installerUrl(
        m_inputs.buildVersion.name(), release->newest.canonicalizedVersion(), release->installerFile);
    underWay([client = m_inputs.client, url, stop = m_stop.token()] { return client.get(url, stop); },
             [this, newest = release->newest](AsyncResult<KSDepotClient::Reply> result) {
                 if (result.hasError()) {
                     // 404 among them: no installer of that version for this machine.
                     debugPrint("installer query", result.error());
                     return;
                 }
                 onInstallerReply(result.value(), newest);
             });
}

void KSDepotCheck::onInstallerReply(const KSDepotClient::Reply& reply, const Version& newest)
{
    // Only a 200 reply whose body is no JSON object drops the link; other replies that arrive
    // without error go on to setLink.
    if (reply.status == 200 && !reply.body.is_object())
        return;
    try {
        setLink(newest);
    } catch (...) {
        debugPrint("download link", std::current_exception());
    }
}

void KSDepotCheck::setLink(const Version& newest)
{
    const std::string url = m_inputs.client.pageUrl(m_inputs.buildVersion.name());
    // An empty onLink drops the link; the label joins "Download " and the version's text.
    if (m_onLink)
        m_onLink(url, "Download " + newest.toString());
}

void KSDepotCheck::sendRecord()
{
    std::string url;
    try {
        url = m_inputs.client.recordUrl(m_inputs.buildVersion.name(), versionNumber(m_inputs.buildVersion.version()),
                                        m_inputs.userName, m_inputs.hostName);
    } catch (...) {
        debugPrint("usage record", std::current_exception());
        return;
    }
    // put returns nothing, so the handler gets an AsyncResult<void> and only logs a failure.
    underWay([client = m_inputs.client, url, stop = m_stop.token()] { client.put(url, stop); },
             [](AsyncResult<void> result) {
                 if (result.hasError())
                     debugPrint("usage record", result.error());
             });
}

} // namespace ks
