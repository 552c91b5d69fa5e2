/*
 * Checks for ffmpeg through ToolService, with one process-wide instance made on first use.
 */
#include "pkg_local_services/services/images_to_movie_service.h"

#include "ks_platform/executable_lookup.h"

namespace ks
{

ImagesToMovieService& ImagesToMovieService::instance()
{
    static ImagesToMovieService singleton;
    return singleton;
}

ImagesToMovieService::ImagesToMovieService(std::vector<std::string> folders)
    : ToolService("ffmpeg", std::move(folders), "Use 'brew install ffmpeg to install ffmpeg.")
{ }

std::vector<std::string> ImagesToMovieService::defaultFolders()
{
    // The two fixed folders are appended after the search path's entries, so they come last in the
    // list.
    std::vector<std::string> folders = processSearchPath();
    folders.insert(folders.end(), {"/usr/local/bin", "/opt/homebrew/bin"});
    return folders;
}

} // namespace ks
