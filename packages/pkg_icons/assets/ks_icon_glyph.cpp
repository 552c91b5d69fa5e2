/*
 * Maps an icon to the font glyph the kit draws for it. The local table of glyphs from published
 * fonts is searched first. Next comes the imposition font through KSImpositionIcons::byIcon, whose
 * code point is paired with the impositionIcons family. An icon found in neither yields none.
 */
#include "pkg_icons/assets/ks_icon_glyph.h"

#include "pkg_icons/assets/ks_imposition_icons.h"

namespace ks
{

namespace
{

struct FontGlyph
{
    KSIcons icon;
    // Points at one of the KSIconFontFamily constants and is dereferenced only when a result is
    // built.
    const QString* family;
    char32_t codePoint;
};

const FontGlyph kFontGlyphs[] = {
    {KSIcons::abc, &KSIconFontFamily::materialIcons, 0xF05B1},
    {KSIcons::dropDown, &KSIconFontFamily::materialIcons, 0xEE8A},
    {KSIcons::filePdf, &KSIconFontFamily::materialCommunityIcons, 0xF0226},
    {KSIcons::formatOverline, &KSIconFontFamily::materialIcons, 0xF050D},
    {KSIcons::keyComma, &KSIconFontFamily::materialCommunityIcons, 0xF0E23},
    {KSIcons::keyEnter, &KSIconFontFamily::antDesign, 0xE6A0},
    {KSIcons::keySpace, &KSIconFontFamily::materialIcons, 0xE256},
    {KSIcons::onetwothree, &KSIconFontFamily::materialIcons, 0xF05B0},
    {KSIcons::overline, &KSIconFontFamily::materialCommunityIcons, 0xF0EB3},
    {KSIcons::palette, &KSIconFontFamily::materialCommunityIcons, 0xF0E0C},
    {KSIcons::savePdf, &KSIconFontFamily::foundation, 0xF187},
    {KSIcons::scanner, &KSIconFontFamily::materialCommunityIcons, 0xF06AB},
    {KSIcons::shapeLine, &KSIconFontFamily::materialCommunityIcons, 0xF055E},
    {KSIcons::straighten, &KSIconFontFamily::materialCommunityIcons, 0xF06AA},
    {KSIcons::valueAddDiap, &KSIconFontFamily::materialIcons, 0xE147},
    {KSIcons::valueSubtractDiap, &KSIconFontFamily::materialIcons, 0xE15C},
};

} // namespace

std::optional<KSIconGlyph> iconGlyph(KSIcons icon)
{
    for (const FontGlyph& glyph : kFontGlyphs) {
        // The first matching entry wins, and because this table is searched first, an icon also
        // listed by the imposition font would get this entry.
        if (glyph.icon == icon)
            return KSIconGlyph{*glyph.family, glyph.codePoint};
    }
    if (const auto* imposition = KSImpositionIcons::byIcon(icon))
        return KSIconGlyph{KSIconFontFamily::impositionIcons, imposition->codePoint};
    return std::nullopt;
}

} // namespace ks
