#pragma once

#include "pkg_local_services/interfaces/abstract_service.h"

#include <optional>

namespace ks
{

// A test service for the start-up failure screen: its first check fails with a hint, every later
// one answers false.
class CrashService : public AbstractService
{
public:
    // The process's own service, made on first use.
    static CrashService& instance();

    bool isPresent() override;

private:
    std::optional<bool> m_present;
};

} // namespace ks
