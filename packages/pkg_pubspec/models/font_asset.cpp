/*
 * Holds one font file's asset, style and weight as optional keys and writes them, with its unread
 * keys, into the caller's map.
 */
#include "pkg_pubspec/models/font_asset.h"

#include "pkg_pubspec/utils/yaml_scalar_resolver.h"

namespace ks
{

FontAsset::FontAsset(std::optional<UriText> asset,
                     std::optional<std::string> style,
                     std::optional<std::string> weight,
                     Unparsed unparsed)
    : m_unparsed(std::move(unparsed))
{
    m_asset.setValue(std::move(asset));
    m_style.setValue(std::move(style));
    m_weight.setValue(std::move(weight));
}

void FontAsset::toJson(nlohmann::ordered_json& map) const
{
    // Without an asset nothing is written, not even the unread keys.
    if (!m_asset.value())
        return;
    m_asset.toJson(map);
    m_style.toJson(map);
    if (m_weight.value()) {
        // A weight such as "400" resolves to a YAML integer and is written as 400, while "bold"
        // stays text.
        const YamlValue weight = resolvePlainScalar(*m_weight.value());
        map[m_weight.key()]
            = weight.kind() == YamlValue::Kind::integer ? weight.toJson() : nlohmann::ordered_json(*m_weight.value());
    }
    writeUnparsed(m_unparsed, map);
}

std::string FontAsset::toString() const
{
    return m_asset.toString() + ", " + m_style.toString() + ", " + m_weight.toString();
}

} // namespace ks
