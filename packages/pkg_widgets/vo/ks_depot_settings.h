#pragma once

#include "ks_platform/http_client.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace ks
{

class ICpuArchitectureProbe;

// What the footer's update check, usage record and package page read from their surroundings.
// The defaults are the running system's; tests provide their own (KSProvider<KSDepotSettings>)
// above the footer.
struct KSDepotSettings
{
    // The package server's address (kPubHostedUrl); empty when none is configured.
    std::function<std::string()> baseUrl;
    // The wait after the footer is shown before it asks the package server.
    std::chrono::milliseconds checkDelay{5000};
    // Half the period of the download link's blinking.
    std::chrono::milliseconds blinkHalfPeriod{500};
    // The operating-system user (PlatformUtil::username), none when unknown.
    std::function<std::optional<std::string>()> userName;
    // The machine's local host name.
    std::function<std::string()> hostName;
    // Null: the CPU architecture service.
    std::shared_ptr<ICpuArchitectureProbe> cpuProbe;
    // The build's timeouts, each request on a connection of its own.
    HttpOptions httpOptions;

    KSDepotSettings();

    // The settings provided above `context`, else the defaults.
    static KSDepotSettings of(const QObject* context);
};

} // namespace ks
