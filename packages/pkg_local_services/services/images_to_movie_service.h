#pragma once

#include "pkg_local_services/services/tool_service.h"

namespace ks
{

// ffmpeg, which makes a movie of images. Looked for on the process's own search path first.
class ImagesToMovieService : public ToolService
{
public:
    // The process's own service, made on first use.
    static ImagesToMovieService& instance();

    explicit ImagesToMovieService(std::vector<std::string> folders = defaultFolders());
    static std::vector<std::string> defaultFolders();
};

} // namespace ks
