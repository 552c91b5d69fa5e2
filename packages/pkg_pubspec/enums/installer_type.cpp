/*
 * Names installer kinds as text and picks the kind for a platform name, asking a CPU architecture
 * probe only when the result is a disk image.
 */
#include "pkg_pubspec/enums/installer_type.h"

#include "pkg_local_services/services/cpu_architecture_service.h"

namespace ks
{

std::string toString(InstallerType value)
{
    switch (value) {
    case InstallerType::apk:
        return "InstallerType.apk";
    case InstallerType::deb:
        return "InstallerType.deb";
    case InstallerType::dmg:
        return "InstallerType.dmg";
    case InstallerType::dmg64:
        return "InstallerType.dmg64";
    case InstallerType::exe:
        return "InstallerType.exe";
    case InstallerType::msix:
        return "InstallerType.msix";
    case InstallerType::zip:
        return "InstallerType.zip";
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an integer.
    return "InstallerType.unknown";
}

bool isArm64(ICpuArchitectureProbe* probe)
{
    // A null probe falls back to the shared CPU architecture service.
    ICpuArchitectureProbe& service = probe ? *probe : CpuArchitectureService::instance();
    // An absent service counts as not arm64, and its architecture is then never asked.
    return service.isPresent() && service.getCpuArchitecture() == CpuArchitecture::arm64;
}

InstallerType fromPlatform(const std::string& platform, ICpuArchitectureProbe* probe)
{
    if (platform == "mobile")
        return InstallerType::apk;
    if (platform == "console")
        return InstallerType::exe;
    if (platform == "web")
        return InstallerType::zip;
    return isArm64(probe) ? InstallerType::dmg64 : InstallerType::dmg;
}

} // namespace ks
