#include "pkg_pubspec/models/font_asset.h"

namespace ks
{

FontAsset::FontAsset(std::optional<Uri> asset, std::optional<std::string> style, std::optional<std::string> weight)
{
    m_asset.setValue(std::move(asset));
    m_style.setValue(std::move(style));
    m_weight.setValue(std::move(weight));
}

void FontAsset::toJson(nlohmann::ordered_json& map) const
{
    if (!m_asset.value())
        return;
    m_asset.toJson(map);
    m_style.toJson(map);
    m_weight.toJson(map);
}

std::string FontAsset::toString() const
{
    return m_asset.toString() + ", " + m_style.toString() + ", " + m_weight.toString();
}

} // namespace ks
