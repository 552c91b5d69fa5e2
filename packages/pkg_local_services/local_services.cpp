/*
 * Checks a list of required local tools and maps each LocalService value to the process's own
 * service object. Every check runs in turn. The install hints of the missing tools are gathered,
 * repeated lines are dropped, and one exception carries what remains. Injecting the lookup lets
 * tests swap in their own services without touching the singletons.
 */
#include "pkg_local_services/local_services.h"

#include "pkg_local_services/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/services/brew_service.h"
#include "pkg_local_services/services/cpu_architecture_service.h"
#include "pkg_local_services/services/crash_service.h"
#include "pkg_local_services/services/exif_service.h"
#include "pkg_local_services/services/file_to_preview_service.h"
#include "pkg_local_services/services/file_to_thumbnail_service.h"
#include "pkg_local_services/services/font_info_service.h"
#include "pkg_local_services/services/image_info_service.h"
#include "pkg_local_services/services/images_to_movie_service.h"
#include "pkg_local_services/services/pdf_custom_colors_service.h"
#include "pkg_local_services/services/pdf_info_service.h"
#include "pkg_local_services/services/pdf_to_jpg_service.h"
#include "pkg_local_services/services/pdf_to_text_service.h"
#include "pkg_local_services/services/png_optimize_service.h"
#include "pkg_local_services/services/remove_background_service.h"
#include "pkg_local_services/services/spreadsheet_service.h"
#include "pkg_local_services/services/sql_query_service.h"
#include "pkg_local_services/services/stowbank_mount_service.h"

#include "ks_platform/string_util.h"

#include <algorithm>
#include <stdexcept>

namespace ks
{

bool LocalServices::require(const std::vector<LocalService>& services)
{
    // Forwards with the real lookup; only the injected form holds the logic.
    return require(services, &LocalServices::serviceFor);
}

bool LocalServices::require(const std::vector<LocalService>& services, const ServiceFor& serviceFor)
{
    std::string hints;
    // Checks run in the list's order. A value listed twice is checked twice, and its hint lines
    // are merged away below.
    for (const LocalService service : services) {
        try {
            // The answer is ignored, so false counts as satisfied. Only the missing-tool exception
            // is caught; any other exception leaves at once, and the hints gathered so far are
            // lost.
            serviceFor(service).isPresent();
        } catch (const LocalServiceNotPresentException& e) {
            // A blank line separates the hints: "A\nB" and "A\nC" become "A\nB\n\nA\nC\n\n".
            hints += e.message() + "\n\n";
        }
    }
    if (hints.empty())
        return true;

    // Tools that share a hint (the Poppler ones) name it once.
    std::vector<std::string> lines;
    // Keeps each distinct line once, in first-seen order; in that example the lines A, B and C
    // each appear once.
    for (std::string& line : splitLines(hints))
        if (std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(std::move(line));
    throw LocalServiceNotPresentException(joined(lines, "\n"));
}

AbstractService& LocalServices::serviceFor(LocalService service)
{
    // One case per enum value; pdfToJpg falls through to pdfToJpg2's service.
    switch (service) {
    case LocalService::brew:
        return BrewService::instance();
    case LocalService::crash:
        return CrashService::instance();
    case LocalService::exif:
        return ExifService::instance();
    case LocalService::fileToPreview:
        return FileToPreviewService::instance();
    case LocalService::fileToThumbnail:
        return FileToThumbnailService::instance();
    case LocalService::fontInfo:
        return FontInfoService::instance();
    case LocalService::imageInfo:
        return ImageInfoService::instance();
    case LocalService::imagesToMovie:
        return ImagesToMovieService::instance();
    case LocalService::stowbankMount:
        return StowbankMountService::instance();
    case LocalService::pdfCustomColors:
        return PdfCustomColorsService::instance();
    case LocalService::pdfInfo:
        return PdfInfoService::instance();
    case LocalService::pdfToJpg:
    case LocalService::pdfToJpg2:
        return PdfToJpgService::instance();
    case LocalService::pdfToText:
        return PdfToTextService::instance();
    case LocalService::pngOptimize:
        return PngOptimizeService::instance();
    case LocalService::removeBackground:
        return RemoveBackgroundService::instance();
    case LocalService::spreadsheet:
        return SpreadsheetService::instance();
    case LocalService::sqlQuery:
        return SqlQueryService::instance();
    case LocalService::cpuArchitecture:
        return CpuArchitectureService::instance();
    }
    // Reached only for a value outside the enum, such as one cast from an int.
    throw std::invalid_argument("Unknown local service " + std::to_string(static_cast<int>(service)));
}

} // namespace ks
