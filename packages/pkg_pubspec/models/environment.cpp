/*
 * Writes the environment section as one nested map: the SDK and toolkit constraints, then the keys
 * no parser understood.
 */
#include "pkg_pubspec/models/environment.h"

#include "pkg_pubspec/models/toolkit_section.h"

namespace ks
{

Environment::Environment()
    : m_toolkit(ToolkitSection::toolkitKey, true)
{ }

void Environment::toJson(nlohmann::ordered_json& map) const
{
    nlohmann::ordered_json environment = nlohmann::ordered_json::object();
    m_sdk.toJson(environment);
    m_toolkit.toJson(environment);
    writeUnparsed(m_unparsed, environment);
    // An empty map is skipped.
    if (!environment.empty())
        map[m_key] = environment;
}

} // namespace ks
