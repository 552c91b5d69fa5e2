/*
 * Gives each processor kind its text form, prefixed with the enum's name.
 */
#include "pkg_local_services/enums/cpu_architecture.h"

namespace ks
{

std::string toString(CpuArchitecture value)
{
    switch (value) {
    case CpuArchitecture::x86_64:
        return "CpuArchitecture.x86_64";
    case CpuArchitecture::arm64:
        return "CpuArchitecture.arm64";
    // unknown, and any value outside the enum, falls through to the last line.
    case CpuArchitecture::unknown:
        break;
    }
    return "CpuArchitecture.unknown";
}

} // namespace ks
