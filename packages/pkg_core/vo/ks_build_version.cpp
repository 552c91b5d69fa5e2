/*
 * Builds the build-version value; the default constructor delegates with placeholder texts, whose
 * last word 0.0.0 readers take as the version.
 */
#include "pkg_core/vo/ks_build_version.h"

namespace ks
{

KSBuildVersion::KSBuildVersion()
    : KSBuildVersion("unknown", "Build 1970-01-01 - 00:00:00", "Revision 0", "Version 0.0.0")
{ }

KSBuildVersion::KSBuildVersion(std::string name, std::string build, std::string revision, std::string version)
    : m_name(std::move(name))
    , m_build(std::move(build))
    , m_revision(std::move(revision))
    , m_version(std::move(version))
{ }

} // namespace ks
