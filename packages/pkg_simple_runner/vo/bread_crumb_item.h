#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ks
{

// One step of the trail under the runner's log: its label, drawn plain in the trail's text colour
// unless the item has a colour of its own (0xAARRGGBB).
class BreadCrumbItem
{
public:
    std::string label;
    std::optional<std::uint32_t> color;

    friend bool operator==(const BreadCrumbItem&, const BreadCrumbItem&) = default;
};

} // namespace ks
