#pragma once

#include "pkg_pubspec/models/font_family.h"
#include "pkg_pubspec/models/key_list.h"
#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/toolkit_asset.h"
#include "pkg_pubspec/models/unparsed.h"

namespace ks
{

// The section of the user-interface toolkit: its flags, assets and fonts, and the keys no parser
// understood (a plugin's or module's settings, shaders, ...).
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
    KeyList<ToolkitAsset>& assets() { return m_assets; }
    const KeyList<ToolkitAsset>& assets() const { return m_assets; }
    KeyList<FontFamily>& fonts() { return m_fonts; }
    const KeyList<FontFamily>& fonts() const { return m_fonts; }
    Unparsed& unparsed() { return m_unparsed; }
    const Unparsed& unparsed() const { return m_unparsed; }

    // Any of the two flags, the assets and the fonts is set, or a key no parser understood is there.
    bool isPresent() const;
    // When present, a map under the toolkit key: "uses-material-design" and "generate" (each when
    // present), "assets" (in list order, each path's text or mapping as written), "fonts" (one map
    // per family), then the keys no parser understood.
    void toJson(nlohmann::ordered_json& map) const;
    // Fails as checkWritable() does for its own keys, its asset mappings and its font families'.
    void checkWritable() const;

private:
    std::string m_key = toolkitKey;
    KeyValue<bool> m_usesMaterialDesign{"uses-material-design", true};
    KeyValue<bool> m_generate{"generate", true};
    KeyList<ToolkitAsset> m_assets{"assets"};
    KeyList<FontFamily> m_fonts{"fonts"};
    Unparsed m_unparsed;
};

} // namespace ks
