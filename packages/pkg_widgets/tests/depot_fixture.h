#pragma once

#include "pkg_local_services/interfaces/i_cpu_architecture_probe.h"

#include "ks_testing/stub_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ks::testing
{

// A machine whose processor is known without running uname.
class FakeCpuProbe : public ICpuArchitectureProbe
{
public:
    explicit FakeCpuProbe(CpuArchitecture architecture)
        : m_architecture(architecture)
    { }
    bool isPresent() override { return true; }
    CpuArchitecture getCpuArchitecture() override { return m_architecture; }

private:
    CpuArchitecture m_architecture;
};

// Runs the event loop until `done` holds or the time is up; returns `done()`.
inline bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeout.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Without a running loop, deleteLater() is carried out only when asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

// A package server: answers by method and target from a table, 404 for anything else.
class DepotServer
{
public:
    DepotServer()
    {
        server.setHandler([this](const StubRequest& request) {
            const auto it = replies.find(request.method + " " + request.target);
            return it == replies.end() ? StubReply::json("{\"error\":\"not found\"}", 404) : it->second;
        });
    }

    // "GET /api/packages/x" -> reply
    std::map<std::string, StubReply> replies;
    StubHttpServer server;

    std::vector<std::string> requestLines() const
    {
        std::vector<std::string> lines;
        for (const StubRequest& request : server.requests())
            lines.push_back(request.method + " " + request.target);
        return lines;
    }
};

// The version query's answer naming `version` as the newest, with the manifest texts given.
inline std::string versionAnswer(const std::string& version,
                                 const std::string& description = "\"Korvel shop duplicates.\"",
                                 const std::string& name = "\"korvel_shop_duplicates_report\"")
{
    return R"({"name":"korvel_shop_duplicates_report","latest":{"version":")" + version + R"(","pubspec":{"name":)"
        + name + R"(,"version":")" + version + R"(","description":)" + description + "}}}";
}

} // namespace ks::testing
