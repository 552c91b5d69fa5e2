#include "pkg_core/filesystem/paths.h"

#include "pkg_core/exceptions/file_system_exception.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"

#include <cstdlib>
#include <memory>

namespace ks
{
namespace
{

namespace fs = std::filesystem;

const fs::path& logged(const char* label, const fs::path& folder)
{
    Logger::get("Paths").config(std::string(label) + ": " + folder.string());
    return folder;
}

bool isFolder(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

fs::path underHome(const fs::path& home, const char* name)
{
    return fs::path(home.string() + "/" + name);
}

} // namespace

Paths::Paths()
{
    const char* tmp = std::getenv("TMPDIR");
    m_tmp = logged("tmp", tmp && *tmp ? fs::path(tmp) : fs::path("/tmp"));

    const char* home = std::getenv("HOME");
    m_home = logged("home", home && *home && isFolder(home) ? fs::path(home) : fs::path("."));

    m_documents = underHome(m_home, "Documents");
    if (!isFolder(m_documents))
        throw Exception("Unhandled resolver for 'documents' folder in " + m_home.string() + ".");
    logged("documents", m_documents);

    m_downloads = underHome(m_home, "Downloads");
    if (!isFolder(m_downloads))
        throw Exception("Unhandled resolver for 'downloads' folder.");
    logged("downloads", m_downloads);

    m_fonts = underHome(m_home, ".fonts");
    if (!isFolder(m_fonts)) {
        std::error_code error;
        fs::create_directory(m_fonts, error);
        if (error)
            throw FileSystemException("Creation failed", m_fonts.string(), error);
    }
    logged("fonts", m_fonts);

    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    m_executable = program.parent_path();
    if (error || m_executable.empty() || !isFolder(m_executable))
        throw Exception("Unhandled resolver for 'executable' folder.");
    logged("executable", m_executable);
}

const Paths& Paths::instance()
{
    // Kept only once every folder resolved, so a failed read is tried again on the next one.
    thread_local std::unique_ptr<Paths> paths;
    if (!paths)
        paths.reset(new Paths());
    return *paths;
}

} // namespace ks
