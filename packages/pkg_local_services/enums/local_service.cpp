/*
 * Gives each local service its text form, "LocalService." followed by its name.
 */
#include "pkg_local_services/enums/local_service.h"

#include <array>

namespace ks
{

std::string toString(LocalService value)
{
    // One name per enum value, in the enum's order; at() throws std::out_of_range for any value
    // past the table.
    static constexpr std::array<const char*, 19> names{
        "brew",
        "crash",
        "exif",
        "fileToPreview",
        "fileToThumbnail",
        "fontInfo",
        "imageInfo",
        "imagesToMovie",
        "stowbankMount",
        "pdfCustomColors",
        "pdfInfo",
        "pdfToJpg",
        "pdfToJpg2",
        "pdfToText",
        "pngOptimize",
        "removeBackground",
        "spreadsheet",
        "sqlQuery",
        "cpuArchitecture",
    };
    return std::string("LocalService.") + names.at(static_cast<std::size_t>(value));
}

} // namespace ks
