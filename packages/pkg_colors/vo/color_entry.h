#pragma once

#include <string>

namespace ks
{

// One colour of a colour table: its hex (RRGGBB, upper case, no "#"), its name (the lookup key,
// case-sensitive) and the label by which its table is sorted.
class ColorEntry
{
public:
    // Note the order: hex, sort label, name.
    ColorEntry(std::string hex, std::string sortName, std::string name);

    const std::string& hex() const { return m_hex; }
    const std::string& name() const { return m_name; }
    const std::string& sortName() const { return m_sortName; }

    void setHex(std::string hex) { m_hex = std::move(hex); }

private:
    std::string m_hex;
    std::string m_name;
    std::string m_sortName;
};

// Orders two entries by their sort labels, lower-cased and compared code unit by code unit (a label
// that is a prefix of the other comes first): negative, zero or positive.
int compareSortLabels(const ColorEntry& a, const ColorEntry& b);

} // namespace ks
