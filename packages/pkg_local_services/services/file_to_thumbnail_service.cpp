/*
 * Makes the process-wide thumbnail service on first use; it is a separate instance from the
 * preview one, though both use FileRenderService's check.
 */
#include "pkg_local_services/services/file_to_thumbnail_service.h"

namespace ks
{

FileToThumbnailService& FileToThumbnailService::instance()
{
    static FileToThumbnailService singleton;
    return singleton;
}

FileToThumbnailService::FileToThumbnailService(std::vector<std::string> folders, ProcessRunner run)
    : FileRenderService(std::move(folders), std::move(run))
{ }

} // namespace ks
