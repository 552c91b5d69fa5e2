#include "ks_platform_qt/license_registry.h"

namespace ks
{
namespace
{

std::vector<LicenseEntry>& entries()
{
    static std::vector<LicenseEntry> list;
    return list;
}

} // namespace

void LicenseRegistry::addLicense(LicenseEntry entry)
{
    entries().push_back(std::move(entry));
}

const std::vector<LicenseEntry>& LicenseRegistry::licenses()
{
    return entries();
}

void LicenseRegistry::reset()
{
    entries().clear();
}

} // namespace ks
