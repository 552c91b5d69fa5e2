/*
 * Tests LocalServices::require, the mapping from value to instance and the text forms. The tests
 * use fresh services that look only in a FakeTools folder holding the scripts each test adds, and
 * the expected strings are the services' own install hints, compared whole.
 */
#include "fake_tools.h"

#include "ks_platform/format_exception.h"
#include "pkg_local_services/enums/cpu_architecture.h"
#include "pkg_local_services/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/local_services.h"
#include "pkg_local_services/services/brew_service.h"
#include "pkg_local_services/services/cpu_architecture_service.h"
#include "pkg_local_services/services/crash_service.h"
#include "pkg_local_services/services/exif_service.h"
#include "pkg_local_services/services/file_to_preview_service.h"
#include "pkg_local_services/services/file_to_thumbnail_service.h"
#include "pkg_local_services/services/font_info_service.h"
#include "pkg_local_services/services/image_info_service.h"
#include "pkg_local_services/services/pdf_info_service.h"
#include "pkg_local_services/services/pdf_to_jpg_service.h"
#include "pkg_local_services/services/pdf_to_text_service.h"
#include "pkg_local_services/services/png_optimize_service.h"
#include "pkg_local_services/services/remove_background_service.h"
#include "pkg_local_services/services/sql_query_service.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using ks::LocalService;
using ks::testing::FakeTools;

namespace
{

// These are the expected hint texts: ImageMagick's is shared by identify and convert, and
// Poppler's by pdfinfo, pdftotext and pdftops.
const std::string poppler = "Use 'brew install poppler' to install Poppler PDF utilities.";
const std::string fontconfig = "Use 'brew install fontconfig' to install font query utility.";
const std::string imagemagick = "Use 'brew install imagemagick' to install ImageMagick.";
const std::string pngquant = "Use 'brew install pngquant' to install PNG image optimizing utility.";
const std::string crash = "Crash service should always throw the first time.\nLook here: https://www.qt.io";

// Fresh services that look in the fake tools' "bin" folder only.
class Services
{
public:
    explicit Services(const FakeTools& tools)
    {
        // One folder serves all services and stays empty until a test adds a script, so each
        // tool-backed service starts out missing.
        const std::vector<std::string> bin{tools.folder("bin")};
        m_services[LocalService::brew] = std::make_unique<ks::BrewService>(bin);
        // CrashService is built with no folders.
        m_services[LocalService::crash] = std::make_unique<ks::CrashService>();
        m_services[LocalService::exif] = std::make_unique<ks::ExifService>(bin);
        m_services[LocalService::fileToPreview] = std::make_unique<ks::FileToPreviewService>(bin);
        m_services[LocalService::fontInfo] = std::make_unique<ks::FontInfoService>(bin);
        m_services[LocalService::imageInfo] = std::make_unique<ks::ImageInfoService>(bin);
        m_services[LocalService::pdfInfo] = std::make_unique<ks::PdfInfoService>(bin);
        m_services[LocalService::pdfToJpg] = std::make_unique<ks::PdfToJpgService>(bin);
        m_services[LocalService::pdfToText] = std::make_unique<ks::PdfToTextService>(bin);
        m_services[LocalService::pngOptimize] = std::make_unique<ks::PngOptimizeService>(bin);
        m_services[LocalService::removeBackground] = std::make_unique<ks::RemoveBackgroundService>(bin);
    }

    ks::LocalServices::ServiceFor serviceFor()
    {
        return [this](LocalService service) -> ks::AbstractService& {
            // pdfToJpg2 is answered by the pdfToJpg service, as in the process-wide mapping; a
            // value not in the map makes at() throw std::out_of_range.
            return *m_services.at(service == LocalService::pdfToJpg2 ? LocalService::pdfToJpg : service);
        };
    }

private:
    std::map<LocalService, std::unique_ptr<ks::AbstractService>> m_services;
};

// The gathered message, or "(true)" when nothing was missing.
std::string requireMessage(const std::vector<LocalService>& required, Services& services)
{
    // A true answer becomes "(true)". Only the not-present exception is turned into its message;
    // any other exception leaves the test.
    try {
        EXPECT_TRUE(ks::LocalServices::require(required, services.serviceFor()));
        return "(true)";
    } catch (const ks::LocalServiceNotPresentException& e) {
        return e.message();
    }
}

} // namespace

TEST(LocalServices, RequireGathersTheHintsOfEveryMissingTool)
{
    struct Case
    {
        std::vector<LocalService> required;
        std::string message;
    };
    // The expected text is the first hint and a newline, then each further hint after its own
    // newline, so hints A and B give "A\n\nB". A hint shared by several services, or a value asked
    // for twice, appears once.
    const Case cases[] = {
        {{}, "(true)"},
        {{LocalService::brew}, "(true)"},
        {{LocalService::pdfInfo}, poppler + "\n"},
        {{LocalService::pdfInfo, LocalService::pdfToText}, poppler + "\n"},
        {{LocalService::fontInfo, LocalService::pngOptimize}, fontconfig + "\n\n" + pngquant},
        {{LocalService::fontInfo, LocalService::pngOptimize, LocalService::pdfInfo},
         fontconfig + "\n\n" + pngquant + "\n" + poppler},
        {{LocalService::pdfToJpg, LocalService::pdfToJpg2, LocalService::imageInfo}, imagemagick + "\n"},
        {{LocalService::crash}, crash + "\n"},
        {{LocalService::crash, LocalService::crash}, crash + "\n"},
        {{LocalService::crash, LocalService::fontInfo}, crash + "\n\n" + fontconfig},
        {{LocalService::exif, LocalService::removeBackground},
         "https://exiftool.org\nUse 'brew install exiftool' to install Exiftool.\n\n"
         "https://github.com/danielgatis/rembg\nUse 'pip install rembg[cli]' to install rembg,\n"
         "or 'pip install rembg[gpu,cli]' to install rembg with CUDA support."},
    };
    for (const auto& c : cases) {
        // Each case gets fresh tools and services, so no cached answer or crash state carries
        // over; the printed size identifies a failing case.
        FakeTools tools;
        Services services(tools);
        EXPECT_EQ(requireMessage(c.required, services), c.message) << ::testing::PrintToString(c.required.size());
    }
}

TEST(LocalServices, RequireNamesOnlyTheToolsThatAreMissing)
{
    FakeTools tools;
    tools.add("bin", "fc-query", "exit 0");
    tools.add("bin", "pngquant", "exit 0");
    Services services(tools);
    // fc-query and pngquant exist, so only identify's hint is gathered.
    EXPECT_EQ(requireMessage({LocalService::fontInfo, LocalService::imageInfo, LocalService::pngOptimize}, services),
              imagemagick + "\n");
    // A tool that was not found is looked for again, so adding identify now makes the same call
    // succeed.
    tools.add("bin", "identify", "exit 0");
    EXPECT_EQ(requireMessage({LocalService::fontInfo, LocalService::imageInfo, LocalService::pngOptimize}, services),
              "(true)");
}

TEST(LocalServices, AnyOtherFailureLeavesRequireAtOnce)
{
    FakeTools tools;
    // The test expects this version text to make the preview check raise FormatException rather
    // than a missing-tool hint.
    tools.add("bin", "mutool", "echo 'mutool version one'");
    Services services(tools);
    // fileToPreview is listed before crash, so require stops at it.
    EXPECT_THROW(ks::LocalServices::require({LocalService::fileToPreview, LocalService::crash}, services.serviceFor()),
                 ks::FormatException);
    // The crash service was never asked: its first check still fails.
    EXPECT_EQ(requireMessage({LocalService::crash}, services), crash + "\n");
}

TEST(LocalServices, EachValueHasItsProcessService)
{
    using S = ks::LocalServices;
    // Only addresses of the process-wide instances are compared; isPresent is never called here.
    EXPECT_EQ(&S::serviceFor(LocalService::pdfToJpg), &S::serviceFor(LocalService::pdfToJpg2));
    EXPECT_EQ(&S::serviceFor(LocalService::pdfToJpg), &ks::PdfToJpgService::instance());
    EXPECT_EQ(&S::serviceFor(LocalService::fileToPreview), &ks::FileToPreviewService::instance());
    EXPECT_EQ(&S::serviceFor(LocalService::fileToThumbnail), &ks::FileToThumbnailService::instance());
    // Preview and thumbnail have separate instances even though both use FileRenderService's
    // check.
    EXPECT_NE(&S::serviceFor(LocalService::fileToPreview), &S::serviceFor(LocalService::fileToThumbnail));
    EXPECT_EQ(&S::serviceFor(LocalService::sqlQuery), &ks::SqlQueryService::instance());
    EXPECT_EQ(&S::serviceFor(LocalService::cpuArchitecture),
              static_cast<ks::AbstractService*>(&ks::CpuArchitectureService::instance()));
}

TEST(LocalServices, TextForms)
{
    // An enum value prints as the enum name, a dot and the value name.
    EXPECT_EQ(ks::toString(LocalService::brew), "LocalService.brew");
    EXPECT_EQ(ks::toString(LocalService::pdfToJpg2), "LocalService.pdfToJpg2");
    EXPECT_EQ(ks::toString(LocalService::stowbankMount), "LocalService.stowbankMount");
    EXPECT_EQ(ks::toString(LocalService::cpuArchitecture), "LocalService.cpuArchitecture");
    EXPECT_EQ(ks::toString(ks::CpuArchitecture::x86_64), "CpuArchitecture.x86_64");
    EXPECT_EQ(ks::toString(ks::CpuArchitecture::arm64), "CpuArchitecture.arm64");
    EXPECT_EQ(ks::toString(ks::CpuArchitecture::unknown), "CpuArchitecture.unknown");
    // The exception's text form is its class name, a colon and a space, then the hint.
    EXPECT_EQ(ks::LocalServiceNotPresentException("hint").toString(), "LocalServiceNotPresentException: hint");
}
