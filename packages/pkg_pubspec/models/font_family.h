#pragma once

#include "pkg_pubspec/models/font_asset.h"
#include "pkg_pubspec/models/key_list.h"
#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/unparsed.h"

namespace ks
{

// A font family of the toolkit section: its name and its font files.
class FontFamily
{
public:
    FontFamily(std::optional<std::string> family, std::optional<std::vector<FontAsset>> fonts, Unparsed unparsed = {});

    const KeyValue<std::string>& family() const { return m_family; }
    const KeyList<FontAsset>& fonts() const { return m_fonts; }
    // Its keys that no parser understood.
    const Unparsed& unparsed() const { return m_unparsed; }

    // "family" (nothing when unset), "fonts" with one map per font file (when set), then the keys no
    // parser understood.
    void toJson(nlohmann::ordered_json& map) const;
    // The family's text form, ", " and the name of the font list's type.
    std::string toString() const;
    // Fails as checkWritable() does for its own keys and its font files'.
    void checkWritable(const std::string& section) const;

private:
    KeyValue<std::string> m_family{"family", true};
    KeyList<FontAsset> m_fonts{"fonts"};
    Unparsed m_unparsed;
};

} // namespace ks
