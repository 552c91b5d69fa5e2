#pragma once

#include "ks_platform/uri.h"
#include "pkg_pubspec/models/font_family.h"
#include "pkg_pubspec/models/key_list.h"
#include "pkg_pubspec/models/key_value.h"

namespace ks
{

// The section of the user-interface toolkit: its flags, assets and fonts.
class ToolkitSection
{
public:
    // The manifest key named after the toolkit: the section's key and the toolkit's constraint in
    // the environment.
    static constexpr const char* toolkitKey = "flutter";

    ToolkitSection() = default;

    const std::string& key() const { return m_key; }
    KeyValue<bool>& usesMaterialDesign() { return m_usesMaterialDesign; }
    const KeyValue<bool>& usesMaterialDesign() const { return m_usesMaterialDesign; }
    KeyValue<bool>& generate() { return m_generate; }
    const KeyValue<bool>& generate() const { return m_generate; }
    KeyList<Uri>& assets() { return m_assets; }
    const KeyList<Uri>& assets() const { return m_assets; }
    KeyList<FontFamily>& fonts() { return m_fonts; }
    const KeyList<FontFamily>& fonts() const { return m_fonts; }

    // Any of the two flags, the assets and the fonts is set.
    bool isPresent() const;
    // When present, a map under the toolkit key: "uses-material-design" and "generate" (each when
    // present), "assets" (the URIs' texts in list order) and "fonts" (one map per family).
    void toJson(nlohmann::ordered_json& map) const;

private:
    std::string m_key = toolkitKey;
    KeyValue<bool> m_usesMaterialDesign{"uses-material-design", true};
    KeyValue<bool> m_generate{"generate", true};
    KeyList<Uri> m_assets{"assets"};
    KeyList<FontFamily> m_fonts{"fonts"};
};

} // namespace ks
