#pragma once

#include "pkg_icons/enums/ks_icons.h"

#include <QString>

namespace ks
{

// The kit's own imposition icon font. The font itself is not shipped: each glyph carries a line
// drawing of our own in the line-icon set's form, and that drawing is what the kit shows for it.
class KSImpositionIcons
{
public:
    struct Glyph
    {
        char32_t codePoint;
        const char* name; // the glyph's name in the font, which is the icon's name
        KSIcons icon;
        const char* shapes; // the SVG shape elements of the drawing, in a 24 by 24 view box
    };

    static const Glyph* byIcon(KSIcons icon);
    static const Glyph* byCodePoint(char32_t codePoint);
    static int count();

    // The complete SVG text of a glyph's drawing, in the same form as the line icons (stroke-width
    // "2", black), so it is drawn and coloured the same way.
    static QString svg(const Glyph& glyph);
};

} // namespace ks
