#pragma once

#include <string>

namespace ks
{

class ICpuArchitectureProbe;

// The kinds of installer file that the package server keeps for a version.
enum class InstallerType
{
    apk,
    deb,
    dmg,
    // The disk image for arm64 machines.
    dmg64,
    exe,
    msix,
    zip,
};

// "InstallerType.<name>"
std::string toString(InstallerType value);

// The installer kind for a platform name (case counts): "mobile" apk, "console" exe, "web" zip;
// "desktop" and any other text a disk image, dmg64 when `probe` (by default the CPU architecture
// service) is present and reports arm64. The probe is asked only for a disk image; its
// LocalServiceNotPresentException passes on.
InstallerType fromPlatform(const std::string& platform = "", ICpuArchitectureProbe* probe = nullptr);

// True when `probe` (by default the CPU architecture service) is present and reports arm64.
bool isArm64(ICpuArchitectureProbe* probe = nullptr);

} // namespace ks
