#pragma once

#include <string>

namespace ks
{

// The application's build as four display texts. Readers take the last blank-separated word of
// version() as the version number.
class KSBuildVersion
{
public:
    // The build version of readers that find none: "unknown", "Build 1970-01-01 - 00:00:00",
    // "Revision 0", "Version 0.0.0".
    KSBuildVersion();
    KSBuildVersion(std::string name, std::string build, std::string revision, std::string version);

    // The package name.
    const std::string& name() const { return m_name; }
    // "Build yyyy-mm-dd - hh:mm:ss".
    const std::string& build() const { return m_build; }
    // "Revision <number>".
    const std::string& revision() const { return m_revision; }
    // "Version <semantic version>".
    const std::string& version() const { return m_version; }

    friend bool operator==(const KSBuildVersion& a, const KSBuildVersion& b) = default;

private:
    std::string m_name;
    std::string m_build;
    std::string m_revision;
    std::string m_version;
};

} // namespace ks
