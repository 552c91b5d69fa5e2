/*
 * Checks that the media volume's mount folder is a readable directory with at least one entry.
 * Only success is cached, so an unmounted volume raises its hint on every call and is looked at
 * again.
 */
#include "pkg_local_services/services/stowbank_mount_service.h"

#include "pkg_local_services/exceptions/local_service_not_present_exception.h"

#include <filesystem>

namespace ks
{

StowbankMountService& StowbankMountService::instance()
{
    static StowbankMountService singleton;
    return singleton;
}

StowbankMountService::StowbankMountService(std::string folder)
    : m_folder(std::move(folder))
{ }

bool StowbankMountService::isPresent()
{
    if (m_present)
        return *m_present;
    // A folder that cannot be read is as good as not mounted.
    std::error_code error;
    // With an error_code, a directory_iterator that cannot open the folder equals the end
    // iterator, so unreadable and empty folders both fail here.
    if (std::filesystem::is_directory(m_folder, error)
        && std::filesystem::directory_iterator(m_folder, error) != std::filesystem::directory_iterator()) {
        m_present = true;
        return true;
    }
    // This method never returns false: absence is always reported by this exception, and the
    // folder appears in its text.
    throw LocalServiceNotPresentException("Be sure to mount the Stowbank volume on local path: Directory: '" + m_folder
                                          + "'.");
}

} // namespace ks
