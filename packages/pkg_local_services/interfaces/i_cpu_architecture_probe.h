#pragma once

#include "pkg_local_services/enums/cpu_architecture.h"

namespace ks
{

// What a caller needs to know about the processor. Ask isPresent first (it may raise
// LocalServiceNotPresentException), and getCpuArchitecture only when it answered true.
// CpuArchitectureService::instance() is the process's own; tests give a fake.
class ICpuArchitectureProbe
{
public:
    virtual ~ICpuArchitectureProbe() = default;

    virtual bool isPresent() = 0;
    virtual CpuArchitecture getCpuArchitecture() = 0;
};

} // namespace ks
