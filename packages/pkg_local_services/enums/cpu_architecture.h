/*
 * Declares the processor kinds the probe can report, with their text form.
 */
#pragma once

#include <string>

namespace ks
{

enum class CpuArchitecture
{
    x86_64,
    arm64,
    unknown,
};

// "CpuArchitecture.<name>"
std::string toString(CpuArchitecture value);

} // namespace ks
