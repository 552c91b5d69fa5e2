#pragma once

#include "pkg_local_services/interfaces/abstract_service.h"

#include <optional>
#include <string>

namespace ks
{

// The Stowbank media volume: present when its mount folder exists and holds at least one entry.
// An unmounted volume is checked again on every call.
class StowbankMountService : public AbstractService
{
public:
    // The process's own service, made on first use.
    static StowbankMountService& instance();

    explicit StowbankMountService(std::string folder = "/Volumes/media");

    bool isPresent() override;

private:
    std::string m_folder;
    std::optional<bool> m_present;
};

} // namespace ks
