/*
 * Tests the command-line tool services: how each finds its tool in a list of folders, the install
 * hint raised while it is missing, whether an answer is kept, and how brew, uname and mutool
 * output is read. Services take their search folders, and some also take a process runner and
 * output streams. That lets tests substitute a runner that fakes a timeout or capture the yellow
 * "[PROCESS]" line logged before each run. FakeTools writes shell scripts into temporary folders
 * and counts their runs, which shows whether a service asked its tool again.
 */
#include "fake_tools.h"

#include "ks_platform/format_exception.h"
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
#include "pkg_local_services/services/stowbank_mount_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ks::testing::FakeTools;
using Folders = std::vector<std::string>;

namespace
{

// The hint a check raised, or "(none)".
template <class Check>
std::string hintOf(Check check)
{
    // Only the not-present exception is turned into its message; any other exception escapes to
    // the test. A check that raises nothing yields "(none)", which differs from every expected
    // hint.
    try {
        check();
    } catch (const ks::LocalServiceNotPresentException& e) {
        return e.message();
    }
    return "(none)";
}

std::string yellow(const std::string& text)
{
    // ANSI escapes for yellow and for reset, then a newline: the form in which services log the
    // commands they run.
    return "\x1b[33m" + text + "\x1b[0m\n";
}

} // namespace

TEST(ToolServices, CommonCheckRaisesTheHintUntilFoundThenKeepsTheAnswer)
{
    struct Case
    {
        const char* tool;
        std::function<std::unique_ptr<ks::AbstractService>(Folders)> make;
        const char* hint;
    };
    // The null pointer only carries the service type. It is never dereferenced, and the lambda it
    // yields builds that service from the given folders.
    auto make = [](auto* type) {
        using Service = std::remove_pointer_t<decltype(type)>;
        return [](Folders folders) -> std::unique_ptr<ks::AbstractService> {
            return std::make_unique<Service>(std::move(folders));
        };
    };
    const Case cases[] = {
        {"exiftool", make((ks::ExifService*)nullptr),
         "https://exiftool.org\nUse 'brew install exiftool' to install Exiftool."},
        {"fc-query", make((ks::FontInfoService*)nullptr),
         "Use 'brew install fontconfig' to install font query utility."},
        {"identify", make((ks::ImageInfoService*)nullptr), "Use 'brew install imagemagick' to install ImageMagick."},
        {"ffmpeg", make((ks::ImagesToMovieService*)nullptr), "Use 'brew install ffmpeg to install ffmpeg."},
        {"pdftops", make((ks::PdfCustomColorsService*)nullptr),
         "Use 'brew install poppler' to install Poppler PDF utilities."},
        {"pdfinfo", make((ks::PdfInfoService*)nullptr), "Use 'brew install poppler' to install Poppler PDF utilities."},
        {"convert", make((ks::PdfToJpgService*)nullptr), "Use 'brew install imagemagick' to install ImageMagick."},
        {"pdftotext", make((ks::PdfToTextService*)nullptr),
         "Use 'brew install poppler' to install Poppler PDF utilities."},
        {"pngquant", make((ks::PngOptimizeService*)nullptr),
         "Use 'brew install pngquant' to install PNG image optimizing utility."},
        {"rembg", make((ks::RemoveBackgroundService*)nullptr),
         "https://github.com/danielgatis/rembg\nUse 'pip install rembg[cli]' to install rembg,\nor 'pip install "
         "rembg[gpu,cli]' to install rembg with CUDA support."},
        {"soffice", make((ks::SpreadsheetService*)nullptr),
         "Use 'brew install --cask libreoffice' to install LibreOffice."},
        {"uname", make((ks::CpuArchitectureService*)nullptr), "Use 'brew install uname' to install."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        FakeTools tools;
        // The empty and relative entries are skipped and the `empty` folder never holds the tool,
        // so only `bin` can make the service present.
        const Folders folders{"", "relative", tools.folder("empty"), tools.folder("bin")};
        auto service = c.make(folders);
        EXPECT_EQ(hintOf([&] { service->isPresent(); }), c.hint);
        // Nothing is kept while the tool is missing: installing it later is noticed.
        EXPECT_EQ(hintOf([&] { service->isPresent(); }), c.hint);
        tools.add("bin", c.tool, "exit 0");
        EXPECT_TRUE(service->isPresent());
        // Once found, the answer is kept: removing the tool afterwards still leaves the service
        // present.
        fs::remove(tools.folder("bin") + "/" + c.tool);
        EXPECT_TRUE(service->isPresent());
    }
}

TEST(ToolServices, EachToolHasItsOwnSearchPath)
{
    // PATH is set so that services which read it put its folders first. The others give the same
    // fixed list whatever PATH holds.
    ks::testing::ScopedEnv path("PATH", "/own/bin:/usr/bin");
    const Folders usual{"/usr/local/bin", "/opt/homebrew/bin"};
    const Folders ownFirst{"/own/bin", "/usr/bin", "/usr/local/bin", "/opt/homebrew/bin"};
    EXPECT_EQ(ks::ExifService::defaultFolders(), usual);
    EXPECT_EQ(ks::PdfToJpgService::defaultFolders(), usual);
    EXPECT_EQ(ks::ImagesToMovieService::defaultFolders(), ownFirst);
    EXPECT_EQ(ks::FileToPreviewService::defaultFolders(), ownFirst);
    // This list starts with /usr/bin but does not take PATH's /own/bin.
    EXPECT_EQ(ks::SpreadsheetService::defaultFolders(), (Folders{"/usr/bin", "/usr/local/bin", "/opt/homebrew/bin"}));
    // Only /usr/local/bin for brew, unlike the other tools: a brew elsewhere (an Apple-silicon Mac's
    // /opt/homebrew/bin) is not the one this program asks, and asking it would run "brew outdated",
    // which may first update brew over the network, on the user-interface thread before the window
    // shows.
    EXPECT_EQ(ks::BrewService::defaultFolders(), Folders{"/usr/local/bin"});
    // Stock systems keep uname in /usr/bin or /bin.
    EXPECT_EQ(ks::CpuArchitectureService::defaultFolders(),
              (Folders{"/usr/local/bin", "/opt/homebrew/bin", "/usr/bin", "/bin"}));
}

TEST(BrewService, AbsentBrewIsNoFailure)
{
    FakeTools tools;
    ks::BrewService brew({tools.folder("bin")});
    // A missing brew yields false instead of raising a hint, and that false is kept even after
    // brew appears.
    EXPECT_FALSE(brew.isPresent());
    tools.add("bin", "brew", "exit 0");
    // The answer is kept.
    EXPECT_FALSE(brew.isPresent());
}

TEST(BrewService, OutdatedWhenTwoOrMoreNonEmptyLines)
{
    // Only non-empty lines count. "node\n\n" has one, and "node\n\n\nqt" has two even without a
    // final newline.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"\n\n\n", false},
        {"node (20.1.0) < 22.3.0\n", false},
        {"node\n\n", false},
        {"node\nqt\n", true},
        {"node\n\n\nqt", true},
        {"a\nb\nc\nd\n", true},
    };
    for (const auto& [output, outdated] : cases) {
        FakeTools tools;
        std::ostringstream out;
        // The output is placed inside a printf format; none of the cases hold `%` or `'`, so it
        // prints as written.
        const std::string path = tools.add("bin", "brew", std::string("printf '") + output + "'");
        ks::BrewService brew({tools.folder("bin")}, ks::runProcess, &out);
        ASSERT_TRUE(brew.isPresent());
        EXPECT_EQ(brew.hasOutdatedFormulae(), outdated) << ::testing::PrintToString(output);
        EXPECT_EQ(out.str(), yellow("[PROCESS] " + path + " outdated"));
        EXPECT_EQ(tools.runs("brew outdated"), 1);
    }
}

TEST(BrewService, ASlowBrewCountsAsNothingToReport)
{
    FakeTools tools;
    tools.add("bin", "brew", "exit 0");
    std::chrono::milliseconds given{};
    // The runner records the timeout it was given and returns a result the test treats as a
    // timeout. Its output has two lines, which would otherwise count as outdated.
    const ks::ProcessRunner timesOut = [&](const std::string&, const std::vector<std::string>&, auto timeout) {
        given = timeout;
        return ks::ProcessResult{-9, "node\nqt\n", "", true};
    };
    std::ostringstream out;
    ks::BrewService brew({tools.folder("bin")}, timesOut, &out);
    ASSERT_TRUE(brew.isPresent());
    EXPECT_FALSE(brew.hasOutdatedFormulae());
    EXPECT_EQ(given, 10s);
}

TEST(CpuArchitectureService, ReadsUnameAndKeepsOnlyARecognisedAnswer)
{
    struct Case
    {
        const char* output;
        int exitCode;
        ks::CpuArchitecture architecture;
        const char* error;
    };
    // "x64-based PC" also maps to x86_64. A nonzero exit gives unknown without writing any error.
    const Case cases[] = {
        {"x86_64\n", 0, ks::CpuArchitecture::x86_64, ""},
        {"x64-based PC\n", 0, ks::CpuArchitecture::x86_64, ""},
        {"arm64\n", 0, ks::CpuArchitecture::arm64, ""},
        {"i386\n", 0, ks::CpuArchitecture::unknown, "Unhandled CPU architecture: i386\n\n"},
        {"aarch64\n", 0, ks::CpuArchitecture::unknown, "Unhandled CPU architecture: aarch64\n\n"},
        {"", 0, ks::CpuArchitecture::unknown, "Unhandled CPU architecture: \n"},
        {"x86_64\n", 1, ks::CpuArchitecture::unknown, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.output) + " exit " + std::to_string(c.exitCode));
        FakeTools tools;
        const std::string uname
            = tools.add("bin", "uname", std::string("printf '") + c.output + "'\nexit " + std::to_string(c.exitCode));
        std::ostringstream out;
        std::ostringstream err;
        ks::CpuArchitectureService service({tools.folder("bin")}, ks::runProcess, &out, &err);
        ASSERT_TRUE(service.isPresent());
        EXPECT_EQ(service.getCpuArchitecture(), c.architecture);
        EXPECT_EQ(service.getCpuArchitecture(), c.architecture);
        // Only the first line is compared, since an unrecognised answer makes the second call log
        // the command again.
        EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1), yellow("[PROCESS] " + uname + " -m"));
        const bool known = c.architecture != ks::CpuArchitecture::unknown;
        // A recognised answer is kept; an unknown one is asked for again.
        EXPECT_EQ(tools.runs("uname -m"), known ? 1 : 2);
        // Each call with an unrecognised answer writes the message once, so two calls give it
        // twice. "i386\n" gives "Unhandled CPU architecture: i386\n\n" repeated.
        EXPECT_EQ(err.str(), std::string(c.error) + (*c.error ? c.error : ""));
    }
}

TEST(CpuArchitectureService, ASlowUnameGivesUnknownSilently)
{
    FakeTools tools;
    tools.add("bin", "uname", "exit 0");
    // Even with "arm64" in the output, a timed-out run yields unknown and writes no error.
    const ks::ProcessRunner timesOut = [](const std::string&, const std::vector<std::string>&, auto) {
        return ks::ProcessResult{-9, "arm64\n", "", true};
    };
    std::ostringstream out;
    std::ostringstream err;
    ks::CpuArchitectureService service({tools.folder("bin")}, timesOut, &out, &err);
    ASSERT_TRUE(service.isPresent());
    EXPECT_EQ(service.getCpuArchitecture(), ks::CpuArchitecture::unknown);
    EXPECT_EQ(err.str(), "");
}

TEST(FileRenderService, TakesMutoolFromItsVersionOnOrFallsBackToConvert)
{
    const std::string hint
        = "Use 'brew install mupdf-tools ffmpeg imagemagick' to install MuPDF, ffmpeg and ImageMagick.";
    struct Case
    {
        const char* mutool; // the body of the fake mutool; none when absent
        bool convert;
        bool keepsMutool;
        const char* hint; // raised hint; none when present
    };
    // mutool is kept when its version, on standard output or error, is at least 1.24, or when it
    // prints something other than a version line. An older mutool is dropped in favour of convert,
    // and with no convert the hint is raised.
    const Case cases[] = {
        {"echo 'mutool version 1.24.0'", false, true, nullptr},
        {"echo 'mutool version 1.24.11' >&2", false, true, nullptr},
        {"echo 'usage: mutool draw [options] file'", false, true, nullptr},
        {"echo 'mutool version 1.23.0'", true, false, nullptr},
        {"echo 'mutool' >&2; echo 'version 1.23.9' >&2", true, false, nullptr},
        {"echo 'mutool version 1.23.0'", false, false, "hint"},
        {nullptr, true, false, nullptr},
        {nullptr, false, false, "hint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mutool ? c.mutool : "no mutool") + (c.convert ? ", convert" : ""));
        FakeTools tools;
        const std::string mutool = c.mutool ? tools.add("bin", "mutool", c.mutool) : "";
        const std::string convert = c.convert ? tools.add("other", "convert", "exit 0") : "";
        // convert is searched for in `other` as well, so it need not share mutool's folder.
        ks::FileToPreviewService service({tools.folder("bin"), tools.folder("other")});
        if (c.hint) {
            EXPECT_EQ(hintOf([&] { service.isPresent(); }), hint);
            // Nothing is kept: a convert installed later is found.
            tools.add("other", "convert", "exit 0");
            EXPECT_TRUE(service.isPresent());
        } else {
            EXPECT_TRUE(service.isPresent());
            EXPECT_EQ(service.mutoolPath(), c.keepsMutool ? mutool : "");
            EXPECT_EQ(service.convertPath(), convert);
        }
        // With the hint raised nothing is kept, and the second isPresent runs `mutool draw -v`
        // again, making two runs.
        EXPECT_EQ(tools.runs("mutool draw -v"), c.mutool ? (c.hint ? 2 : 1) : 0);
    }
}

TEST(FileRenderService, AVersionThatIsNotSemanticPassesOut)
{
    FakeTools tools;
    tools.add("bin", "mutool", "echo 'mutool version 1.24'");
    tools.add("bin", "convert", "exit 0");
    ks::FileToThumbnailService service({tools.folder("bin")});
    // "1.24" has no third number, and the parse error escapes from isPresent instead of becoming a
    // hint.
    EXPECT_THROW(service.isPresent(), ks::FormatException);
}

TEST(StowbankMountService, PresentOnlyWhenTheVolumeHoldsSomething)
{
    FakeTools tools;
    const std::string volume = (tools.root() / "Volumes" / "media").string();
    const std::string hint = "Be sure to mount the Stowbank volume on local path: Directory: '" + volume + "'.";
    ks::StowbankMountService service(volume);
    EXPECT_EQ(hintOf([&] { service.isPresent(); }), hint);
    // An empty volume folder still counts as absent: only an entry inside it makes the service
    // present.
    fs::create_directories(volume);
    EXPECT_EQ(hintOf([&] { service.isPresent(); }), hint);
    fs::create_directories(volume + "/Shop");
    EXPECT_TRUE(service.isPresent());
    // Once present, the answer is kept even after the volume is gone.
    fs::remove_all(volume);
    EXPECT_TRUE(service.isPresent());
}

TEST(CrashService, FailsTheFirstTimeOnly)
{
    // Only the first presence check throws; later checks return false without a hint.
    ks::CrashService crash;
    EXPECT_EQ(hintOf([&] { crash.isPresent(); }),
              "Crash service should always throw the first time.\nLook here: https://www.qt.io");
    EXPECT_FALSE(crash.isPresent());
    EXPECT_FALSE(crash.isPresent());
}
