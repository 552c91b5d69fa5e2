#pragma once

#include "ks_platform/uri.h"
#include "pkg_pubspec/models/key_value.h"

namespace ks
{

// One font file of a font family, with its style and weight.
class FontAsset
{
public:
    FontAsset(std::optional<Uri> asset, std::optional<std::string> style, std::optional<std::string> weight);

    const KeyValue<Uri>& asset() const { return m_asset; }
    const KeyValue<std::string>& style() const { return m_style; }
    const KeyValue<std::string>& weight() const { return m_weight; }

    // Nothing when the asset is unset; otherwise "asset", "style" and "weight", each when present.
    void toJson(nlohmann::ordered_json& map) const;
    // The three members' text forms joined by ", ".
    std::string toString() const;

private:
    KeyValue<Uri> m_asset{"asset", true};
    KeyValue<std::string> m_style{"style", true};
    KeyValue<std::string> m_weight{"weight", true};
};

} // namespace ks
