/*
 * Keeps one toolkit asset, either a plain path or the whole mapping it was read from, so that it
 * can be written back unchanged.
 */
#include "pkg_pubspec/models/toolkit_asset.h"

namespace ks
{

namespace
{

std::string pathOf(const YamlValue& entry)
{
    const YamlValue* path = entry.find("path");
    // A missing or non-text "path" yields "".
    return path && path->isText() ? path->text() : std::string();
}

} // namespace

ToolkitAsset::ToolkitAsset(std::string path)
    : UriText(std::move(path))
{ }

ToolkitAsset::ToolkitAsset(YamlValue entry)
    : UriText(pathOf(entry))
    , m_entry(std::move(entry))
{ }

nlohmann::ordered_json ToolkitAsset::toJson() const
{
    return m_entry ? m_entry->toJson() : nlohmann::ordered_json(toString());
}

} // namespace ks
