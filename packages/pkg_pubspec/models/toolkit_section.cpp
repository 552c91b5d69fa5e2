/*
 * Decides whether the toolkit section exists, writes it back as a JSON map under its key, and
 * checks beforehand that each stored YAML value can be written as JSON.
 */
#include "pkg_pubspec/models/toolkit_section.h"

namespace ks
{

bool ToolkitSection::isPresent() const
{
    // Tests whether each member was set, not what it holds: a flag set to false or an empty assets
    // list still makes the section present.
    return m_usesMaterialDesign.value() || m_generate.value() || m_assets.value() || m_fonts.value()
        || !m_unparsed.empty();
}

void ToolkitSection::toJson(nlohmann::ordered_json& map) const
{
    if (!isPresent())
        return;
    nlohmann::ordered_json section = nlohmann::ordered_json::object();
    m_usesMaterialDesign.toJson(section);
    m_generate.toJson(section);
    if (m_assets.value()) {
        nlohmann::ordered_json assets = nlohmann::ordered_json::array();
        // Each asset writes its own text or the mapping it was read from, in list order.
        for (const auto& asset : *m_assets.value())
            assets.push_back(asset.toJson());
        section[m_assets.key()] = assets;
    }
    if (m_fonts.value()) {
        nlohmann::ordered_json fonts = nlohmann::ordered_json::array();
        for (const auto& family : *m_fonts.value()) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            family.toJson(entry);
            fonts.push_back(entry);
        }
        section[m_fonts.key()] = fonts;
    }
    writeUnparsed(m_unparsed, section);
    map[m_key] = section;
}

void ToolkitSection::checkWritable() const
{
    // Checks the section's unknown keys first, then each asset read as a mapping (a plain path
    // needs no check), then each font family, naming the place e.g. "flutter.assets" or
    // "flutter.fonts".
    ks::checkWritable(m_unparsed, m_key);
    if (m_assets.value()) {
        for (const auto& asset : *m_assets.value()) {
            if (asset.entry())
                ks::checkWritable(*asset.entry(), m_key + "." + m_assets.key());
        }
    }
    if (m_fonts.value()) {
        for (const auto& family : *m_fonts.value())
            family.checkWritable(m_key + "." + m_fonts.key());
    }
}

} // namespace ks
