#pragma once

#include <QColor>

#include <optional>

namespace ks
{

// A widget that paints a ground behind its children (a page, a bar, a decorated box, a filled
// button) tells its colour, so that a mark drawn over it can be made to stand out (KSFocusMark).
// None: the widget paints no ground of its own there; look further up.
class KSPaintedGround
{
public:
    virtual ~KSPaintedGround() = default;
    virtual std::optional<QColor> groundColor() const = 0;
};

} // namespace ks
