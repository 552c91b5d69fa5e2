#pragma once

#include <filesystem>

namespace ks
{

// The user's standard folders. Each thread resolves them on its first read of instance(), logging
// each at CONFIG on the logger "Paths". A read that fails (a missing Documents, Downloads or
// executable folder) throws, and the next read tries again.
class Paths
{
public:
    static const Paths& instance();

    // The system's temporary folder: TMPDIR, else /tmp.
    const std::filesystem::path& tmp() const { return m_tmp; }
    // HOME when it names an existing folder, else ".".
    const std::filesystem::path& home() const { return m_home; }
    const std::filesystem::path& documents() const { return m_documents; }
    const std::filesystem::path& downloads() const { return m_downloads; }
    // <home>/.fonts, created when missing.
    const std::filesystem::path& fonts() const { return m_fonts; }
    // The folder of the running executable.
    const std::filesystem::path& executable() const { return m_executable; }

private:
    Paths();

    std::filesystem::path m_tmp;
    std::filesystem::path m_home;
    std::filesystem::path m_documents;
    std::filesystem::path m_downloads;
    std::filesystem::path m_fonts;
    std::filesystem::path m_executable;
};

} // namespace ks
