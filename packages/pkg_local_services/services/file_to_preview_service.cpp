/*
 * Makes the process-wide preview service on first use and passes its folders and process runner to
 * FileRenderService unchanged.
 */
#include "pkg_local_services/services/file_to_preview_service.h"

namespace ks
{

FileToPreviewService& FileToPreviewService::instance()
{
    static FileToPreviewService singleton;
    return singleton;
}

FileToPreviewService::FileToPreviewService(std::vector<std::string> folders, ProcessRunner run)
    : FileRenderService(std::move(folders), std::move(run))
{ }

} // namespace ks
