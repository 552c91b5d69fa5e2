/*
 * A service whose check always fails, used to exercise the missing-tool path.
 */
#include "pkg_local_services/services/crash_service.h"

#include "pkg_local_services/exceptions/local_service_not_present_exception.h"

namespace ks
{

CrashService& CrashService::instance()
{
    static CrashService singleton;
    return singleton;
}

bool CrashService::isPresent()
{
    if (m_present)
        return *m_present;
    // Set before throwing, so every later call returns false instead of throwing.
    m_present = false;
    throw LocalServiceNotPresentException(
        "Crash service should always throw the first time.\nLook here: https://www.qt.io");
}

} // namespace ks
