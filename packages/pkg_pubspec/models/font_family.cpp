#include "pkg_pubspec/models/font_family.h"

namespace ks
{

FontFamily::FontFamily(std::optional<std::string> family,
                       std::optional<std::vector<FontAsset>> fonts,
                       Unparsed unparsed)
    : m_unparsed(std::move(unparsed))
{
    m_family.setValue(std::move(family));
    m_fonts.setValue(std::move(fonts));
}

void FontFamily::toJson(nlohmann::ordered_json& map) const
{
    // A manifest keeps a family for its "family" key alone, also one that names nothing or lists no
    // fonts. Written as an empty map, such a family would lose its name and its other keys and be
    // dropped when the manifest is read again, so it is written with what it holds.
    if (m_family.value())
        m_family.toJson(map);
    else
        map[m_family.key()] = nullptr;
    if (m_fonts.value()) {
        nlohmann::ordered_json fonts = nlohmann::ordered_json::array();
        for (const auto& font : *m_fonts.value()) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            font.toJson(entry);
            fonts.push_back(entry);
        }
        map[m_fonts.key()] = fonts;
    }
    writeUnparsed(m_unparsed, map);
}

std::string FontFamily::toString() const
{
    return m_family.toString() + ", KeyList<FontAsset>";
}

void FontFamily::checkWritable(const std::string& section) const
{
    ks::checkWritable(m_unparsed, section);
    if (m_fonts.value()) {
        for (const auto& font : *m_fonts.value())
            ks::checkWritable(font.unparsed(), section + "." + m_fonts.key());
    }
}

} // namespace ks
