#pragma once

#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/unparsed.h"
#include "pkg_pubspec/models/uri_text.h"

namespace ks
{

// One font file of a font family, with its style and weight.
class FontAsset
{
public:
    FontAsset(std::optional<UriText> asset,
              std::optional<std::string> style,
              std::optional<std::string> weight,
              Unparsed unparsed = {});

    const KeyValue<UriText>& asset() const { return m_asset; }
    const KeyValue<std::string>& style() const { return m_style; }
    const KeyValue<std::string>& weight() const { return m_weight; }
    // Its keys that no parser understood.
    const Unparsed& unparsed() const { return m_unparsed; }

    // Nothing when the asset is unset; otherwise "asset", "style" and "weight", each when present,
    // then the keys no parser understood. A weight that is a whole number is written as a number,
    // which is what the toolkit reads.
    void toJson(nlohmann::ordered_json& map) const;
    // The three members' text forms joined by ", ".
    std::string toString() const;

private:
    KeyValue<UriText> m_asset{"asset", true};
    KeyValue<std::string> m_style{"style", true};
    KeyValue<std::string> m_weight{"weight", true};
    Unparsed m_unparsed;
};

} // namespace ks
