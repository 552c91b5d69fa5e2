/*
 * Holds one screenshot's description and path, each in its own KeyValue, and writes them followed
 * by the entry's unknown keys.
 */
#include "pkg_pubspec/models/screenshot.h"

namespace ks
{

Screenshot::Screenshot(std::optional<std::string> description, std::optional<UriText> path, Unparsed unparsed)
    : m_unparsed(std::move(unparsed))
{
    m_description.setValue(std::move(description));
    m_path.setValue(std::move(path));
}

bool Screenshot::isPresent() const
{
    return m_description.isPresent() || m_path.isPresent();
}

void Screenshot::toJson(nlohmann::ordered_json& map) const
{
    m_description.toJson(map);
    m_path.toJson(map);
    // Unknown keys go last, after the two known ones.
    writeUnparsed(m_unparsed, map);
}

} // namespace ks
