/*
 * Holds the kit's imposition glyph table, in which each entry ties a code point, the glyph's font
 * name, an icon value and the SVG shapes of its drawing, and answers lookups over it. byIcon and
 * byCodePoint scan the table from the front and return a pointer into it or null. count gives its
 * length, and svg wraps an entry's shapes in a complete SVG document. The code points run one by
 * one from 0xF101 in table order. iconGlyph pairs a byIcon hit with the impositionIcons family to
 * form a glyph.
 */
#include "pkg_icons/assets/ks_imposition_icons.h"

#include <iterator>

namespace ks
{

namespace
{

// In the font's own order: its code points follow the glyphs' file names sorted as text, so
// "distribution-black.svg" comes after "distribution-black-rows.svg".
// clang-format off
constexpr KSImpositionIcons::Glyph kGlyphs[] = {
    {0xF101, "anchorCenterBottom", KSIcons::anchorCenterBottom,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="12" cy="17.5" r="2" fill="#000000"/>)svg"},
    {0xF102, "anchorCenterCenter", KSIcons::anchorCenterCenter,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="12" cy="12" r="2" fill="#000000"/>)svg"},
    {0xF103, "anchorCenterTop", KSIcons::anchorCenterTop,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="12" cy="6.5" r="2" fill="#000000"/>)svg"},
    {0xF104, "anchorHCenter", KSIcons::anchorHCenter,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><line x1="12" y1="1" x2="12" y2="23"/>)svg"},
    {0xF105, "anchorHLeft", KSIcons::anchorHLeft,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><line x1="6.5" y1="1" x2="6.5" y2="23"/>)svg"},
    {0xF106, "anchorHRight", KSIcons::anchorHRight,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><line x1="17.5" y1="1" x2="17.5" y2="23"/>)svg"},
    {0xF107, "anchorLeftBottom", KSIcons::anchorLeftBottom,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="6.5" cy="17.5" r="2" fill="#000000"/>)svg"},
    {0xF108, "anchorLeftCenter", KSIcons::anchorLeftCenter,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="6.5" cy="12" r="2" fill="#000000"/>)svg"},
    {0xF109, "anchorLeftTop", KSIcons::anchorLeftTop,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="6.5" cy="6.5" r="2" fill="#000000"/>)svg"},
    {0xF10A, "anchorRightBottom", KSIcons::anchorRightBottom,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="17.5" cy="17.5" r="2" fill="#000000"/>)svg"},
    {0xF10B, "anchorRightCenter", KSIcons::anchorRightCenter,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="17.5" cy="12" r="2" fill="#000000"/>)svg"},
    {0xF10C, "anchorRightTop", KSIcons::anchorRightTop,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="17.5" cy="6.5" r="2" fill="#000000"/>)svg"},
    {0xF10D, "anchorVBottom", KSIcons::anchorVBottom,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><line x1="1" y1="17.5" x2="23" y2="17.5"/>)svg"},
    {0xF10E, "anchorVCenter", KSIcons::anchorVCenter,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><line x1="1" y1="12" x2="23" y2="12"/>)svg"},
    {0xF10F, "anchorVTop", KSIcons::anchorVTop,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><line x1="1" y1="6.5" x2="23" y2="6.5"/>)svg"},
    {0xF110, "bleed", KSIcons::bleed,
     R"svg(<rect x="6" y="6" width="12" height="12" rx="0.5"/><rect x="2" y="2" width="20" height="20" rx="1" stroke-dasharray="2 3"/>)svg"},
    {0xF111, "cropmarksOff", KSIcons::cropmarksOff,
     R"svg(<rect x="7" y="7" width="10" height="10" rx="0.5"/><path d="M2 6h3M6 2v3M22 6h-3M18 2v3M2 18h3M6 22v-3M22 18h-3M18 22v-3"/><line x1="3" y1="21" x2="21" y2="3"/>)svg"},
    {0xF112, "cropmarksOn", KSIcons::cropmarksOn,
     R"svg(<rect x="7" y="7" width="10" height="10" rx="0.5"/><path d="M2 6h3M6 2v3M22 6h-3M18 2v3M2 18h3M6 22v-3M22 18h-3M18 22v-3"/>)svg"},
    {0xF113, "distributionBlackColumns", KSIcons::distributionBlackColumns,
     R"svg(<rect x="3" y="3" width="4" height="18" rx="0.5" fill="#000000"/><rect x="10" y="3" width="4" height="18" rx="0.5" fill="#000000"/><rect x="17" y="3" width="4" height="18" rx="0.5" fill="#000000"/>)svg"},
    {0xF114, "distributionBlackRows", KSIcons::distributionBlackRows,
     R"svg(<rect x="3" y="3" width="18" height="4" rx="0.5" fill="#000000"/><rect x="3" y="10" width="18" height="4" rx="0.5" fill="#000000"/><rect x="3" y="17" width="18" height="4" rx="0.5" fill="#000000"/>)svg"},
    {0xF115, "distributionBlack", KSIcons::distributionBlack,
     R"svg(<rect x="3" y="3" width="5" height="5" rx="0.5" fill="#000000"/><rect x="16" y="3" width="5" height="5" rx="0.5" fill="#000000"/><rect x="3" y="16" width="5" height="5" rx="0.5" fill="#000000"/><rect x="16" y="16" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF116, "distributionColumns", KSIcons::distributionColumns,
     R"svg(<rect x="3" y="3" width="4" height="18" rx="0.5"/><rect x="10" y="3" width="4" height="18" rx="0.5"/><rect x="17" y="3" width="4" height="18" rx="0.5"/>)svg"},
    {0xF117, "distributionRows", KSIcons::distributionRows,
     R"svg(<rect x="3" y="3" width="18" height="4" rx="0.5"/><rect x="3" y="10" width="18" height="4" rx="0.5"/><rect x="3" y="17" width="18" height="4" rx="0.5"/>)svg"},
    {0xF118, "distribution", KSIcons::distribution,
     R"svg(<rect x="3" y="3" width="5" height="5" rx="0.5"/><rect x="16" y="3" width="5" height="5" rx="0.5"/><rect x="3" y="16" width="5" height="5" rx="0.5"/><rect x="16" y="16" width="5" height="5" rx="0.5"/>)svg"},
    {0xF119, "facingHeadToFoot", KSIcons::facingHeadToFoot,
     R"svg(<rect x="6" y="2" width="12" height="9" rx="0.5"/><rect x="6" y="13" width="12" height="9" rx="0.5"/><line x1="8" y1="4" x2="16" y2="4"/><line x1="8" y1="15" x2="16" y2="15"/>)svg"},
    {0xF11A, "facingHeadToHead", KSIcons::facingHeadToHead,
     R"svg(<rect x="6" y="2" width="12" height="9" rx="0.5"/><rect x="6" y="13" width="12" height="9" rx="0.5"/><line x1="8" y1="9" x2="16" y2="9"/><line x1="8" y1="15" x2="16" y2="15"/>)svg"},
    {0xF11B, "facingSideBySide", KSIcons::facingSideBySide,
     R"svg(<rect x="3" y="2" width="8" height="20" rx="0.5"/><rect x="13" y="2" width="8" height="20" rx="0.5"/><line x1="5" y1="4" x2="9" y2="4"/><line x1="15" y1="4" x2="19" y2="4"/>)svg"},
    {0xF11C, "facingWideHeadToFoot", KSIcons::facingWideHeadToFoot,
     R"svg(<rect x="2" y="3" width="20" height="8" rx="0.5"/><rect x="2" y="13" width="20" height="8" rx="0.5"/><line x1="4" y1="5" x2="20" y2="5"/><line x1="4" y1="15" x2="20" y2="15"/>)svg"},
    {0xF11D, "facingWideHeadToHead", KSIcons::facingWideHeadToHead,
     R"svg(<rect x="2" y="3" width="20" height="8" rx="0.5"/><rect x="2" y="13" width="20" height="8" rx="0.5"/><line x1="4" y1="9" x2="20" y2="9"/><line x1="4" y1="15" x2="20" y2="15"/>)svg"},
    {0xF11E, "facingWideSideBySide", KSIcons::facingWideSideBySide,
     R"svg(<rect x="2" y="5" width="9" height="14" rx="0.5"/><rect x="13" y="5" width="9" height="14" rx="0.5"/><line x1="4" y1="7" x2="9" y2="7"/><line x1="15" y1="7" x2="20" y2="7"/>)svg"},
    {0xF11F, "flowdirectionHorizontal", KSIcons::flowdirectionHorizontal,
     R"svg(<polyline points="4 6 20 6 4 12 20 12 4 18 20 18"/><polyline points="17 15 20 18 17 21"/>)svg"},
    {0xF120, "flowdirectionVertical", KSIcons::flowdirectionVertical,
     R"svg(<polyline points="6 4 6 20 12 4 12 20 18 4 18 20"/><polyline points="15 17 18 20 21 17"/>)svg"},
    {0xF121, "flowstartBottomLeft", KSIcons::flowstartBottomLeft,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="5" cy="19" r="2" fill="#000000"/><path d="M5 12 H19"/><path d="M5 5 H19"/>)svg"},
    {0xF122, "flowstartBottomRight", KSIcons::flowstartBottomRight,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="19" cy="19" r="2" fill="#000000"/><path d="M19 12 H5"/><path d="M19 5 H5"/>)svg"},
    {0xF123, "flowstartGridBottomLeft", KSIcons::flowstartGridBottomLeft,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="1"/><line x1="12" y1="3" x2="12" y2="21"/><line x1="3" y1="12" x2="21" y2="12"/><circle cx="7.5" cy="16.5" r="2" fill="#000000"/>)svg"},
    {0xF124, "flowstartGridBottomRight", KSIcons::flowstartGridBottomRight,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="1"/><line x1="12" y1="3" x2="12" y2="21"/><line x1="3" y1="12" x2="21" y2="12"/><circle cx="16.5" cy="16.5" r="2" fill="#000000"/>)svg"},
    {0xF125, "flowstartGridTopLeft", KSIcons::flowstartGridTopLeft,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="1"/><line x1="12" y1="3" x2="12" y2="21"/><line x1="3" y1="12" x2="21" y2="12"/><circle cx="7.5" cy="7.5" r="2" fill="#000000"/>)svg"},
    {0xF126, "flowstartGridTopRight", KSIcons::flowstartGridTopRight,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="1"/><line x1="12" y1="3" x2="12" y2="21"/><line x1="3" y1="12" x2="21" y2="12"/><circle cx="16.5" cy="7.5" r="2" fill="#000000"/>)svg"},
    {0xF127, "flowstartTopLeft", KSIcons::flowstartTopLeft,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="5" cy="5" r="2" fill="#000000"/><path d="M5 12 H19"/><path d="M5 19 H19"/>)svg"},
    {0xF128, "flowstartTopRight", KSIcons::flowstartTopRight,
     R"svg(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="19" cy="5" r="2" fill="#000000"/><path d="M19 12 H5"/><path d="M19 19 H5"/>)svg"},
    {0xF129, "impositionBottom", KSIcons::impositionBottom,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="5" y="13" width="14" height="4" rx="0.5" fill="#000000"/>)svg"},
    {0xF12A, "impositionCenterBottom", KSIcons::impositionCenterBottom,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="9.5" y="12" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF12B, "impositionCenterCenter", KSIcons::impositionCenterCenter,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="9.5" y="9.5" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF12C, "impositionCenterTop", KSIcons::impositionCenterTop,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="9.5" y="7" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF12D, "impositionCenter", KSIcons::impositionCenter,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="8" y="8" width="8" height="8" rx="0.5"/><line x1="12" y1="4" x2="12" y2="8"/><line x1="12" y1="16" x2="12" y2="20"/><line x1="2" y1="12" x2="8" y2="12"/><line x1="16" y1="12" x2="22" y2="12"/>)svg"},
    {0xF12E, "impositionLeftBottom", KSIcons::impositionLeftBottom,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="5" y="12" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF12F, "impositionLeftCenter", KSIcons::impositionLeftCenter,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="5" y="9.5" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF130, "impositionLeftTop", KSIcons::impositionLeftTop,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="5" y="7" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF131, "impositionLeft", KSIcons::impositionLeft,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="5" y="7" width="5" height="10" rx="0.5" fill="#000000"/>)svg"},
    {0xF132, "impositionRightBottom", KSIcons::impositionRightBottom,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="14" y="12" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF133, "impositionRightCenter", KSIcons::impositionRightCenter,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="14" y="9.5" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF134, "impositionRightTop", KSIcons::impositionRightTop,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="14" y="7" width="5" height="5" rx="0.5" fill="#000000"/>)svg"},
    {0xF135, "impositionRight", KSIcons::impositionRight,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="14" y="7" width="5" height="10" rx="0.5" fill="#000000"/>)svg"},
    {0xF136, "impositionTop", KSIcons::impositionTop,
     R"svg(<rect x="2" y="4" width="20" height="16" rx="1"/><rect x="5" y="7" width="14" height="4" rx="0.5" fill="#000000"/>)svg"},
    {0xF137, "interspaceHorizontal", KSIcons::interspaceHorizontal,
     R"svg(<rect x="2" y="6" width="7" height="12" rx="0.5"/><rect x="15" y="6" width="7" height="12" rx="0.5"/><polyline points="10 12 14 12"/><polyline points="11 10 9 12 11 14"/><polyline points="13 10 15 12 13 14"/>)svg"},
    {0xF138, "interspaceVertical", KSIcons::interspaceVertical,
     R"svg(<rect x="6" y="2" width="12" height="7" rx="0.5"/><rect x="6" y="15" width="12" height="7" rx="0.5"/><polyline points="12 10 12 14"/><polyline points="10 11 12 9 14 11"/><polyline points="10 13 12 15 14 13"/>)svg"},
    {0xF139, "interspace", KSIcons::interspace,
     R"svg(<rect x="3" y="3" width="7" height="7" rx="0.5"/><rect x="14" y="14" width="7" height="7" rx="0.5"/><path d="M12 5v14M5 12h14"/>)svg"},
    {0xF13A, "locationBigLeftRight", KSIcons::locationBigLeftRight,
     R"svg(<rect x="5" y="5" width="14" height="14" rx="1"/><line x1="1.5" y1="5" x2="1.5" y2="19"/><line x1="22.5" y1="5" x2="22.5" y2="19"/>)svg"},
    {0xF13B, "locationBigTopBottom", KSIcons::locationBigTopBottom,
     R"svg(<rect x="5" y="5" width="14" height="14" rx="1"/><line x1="5" y1="1.5" x2="19" y2="1.5"/><line x1="5" y1="22.5" x2="19" y2="22.5"/>)svg"},
    {0xF13C, "locationLeftRight", KSIcons::locationLeftRight,
     R"svg(<rect x="5" y="5" width="14" height="14" rx="1"/><line x1="2" y1="8" x2="2" y2="16"/><line x1="22" y1="8" x2="22" y2="16"/>)svg"},
    {0xF13D, "locationLightLeftRight", KSIcons::locationLightLeftRight,
     R"svg(<rect x="5" y="5" width="14" height="14" rx="1" stroke-dasharray="2 3"/><line x1="2" y1="8" x2="2" y2="16"/><line x1="22" y1="8" x2="22" y2="16"/>)svg"},
    {0xF13E, "locationLightNone", KSIcons::locationLightNone,
     R"svg(<rect x="5" y="5" width="14" height="14" rx="1" stroke-dasharray="2 3"/>)svg"},
    {0xF13F, "locationLightTopBottom", KSIcons::locationLightTopBottom,
     R"svg(<rect x="5" y="5" width="14" height="14" rx="1" stroke-dasharray="2 3"/><line x1="8" y1="2" x2="16" y2="2"/><line x1="8" y1="22" x2="16" y2="22"/>)svg"},
    {0xF140, "locationNone", KSIcons::locationNone,
     R"svg(<rect x="5" y="5" width="14" height="14" rx="1"/>)svg"},
    {0xF141, "locationTopBottom", KSIcons::locationTopBottom,
     R"svg(<rect x="5" y="5" width="14" height="14" rx="1"/><line x1="8" y1="2" x2="16" y2="2"/><line x1="8" y1="22" x2="16" y2="22"/>)svg"},
    {0xF142, "orientateEast", KSIcons::orientateEast,
     R"svg(<rect x="3" y="5" width="18" height="14" rx="1"/><path d="M7 12h10M13 8l4 4-4 4"/>)svg"},
    {0xF143, "orientateNorth", KSIcons::orientateNorth,
     R"svg(<rect x="5" y="3" width="14" height="18" rx="1"/><path d="M12 17V7M8 11l4-4 4 4"/>)svg"},
    {0xF144, "orientateSouth", KSIcons::orientateSouth,
     R"svg(<rect x="5" y="3" width="14" height="18" rx="1"/><path d="M12 7v10M8 13l4 4 4-4"/>)svg"},
    {0xF145, "orientateWest", KSIcons::orientateWest,
     R"svg(<rect x="3" y="5" width="18" height="14" rx="1"/><path d="M17 12H7M11 8l-4 4 4 4"/>)svg"},
    {0xF146, "pageboxesNo", KSIcons::pageboxesNo,
     R"svg(<rect x="2" y="2" width="20" height="20" rx="1"/><rect x="5" y="5" width="14" height="14" rx="0.5"/><line x1="3" y1="21" x2="21" y2="3"/>)svg"},
    {0xF147, "pageboxes", KSIcons::pageboxes,
     R"svg(<rect x="2" y="2" width="20" height="20" rx="1"/><rect x="5" y="5" width="14" height="14" rx="0.5"/><rect x="8" y="8" width="8" height="8" rx="0.5" stroke-dasharray="2 3"/>)svg"},
    {0xF148, "positionLandscape", KSIcons::positionLandscape,
     R"svg(<rect x="2" y="6" width="20" height="12" rx="1"/><line x1="6" y1="10" x2="14" y2="10"/>)svg"},
    {0xF149, "positionPortrait", KSIcons::positionPortrait,
     R"svg(<rect x="6" y="2" width="12" height="20" rx="1"/><line x1="9" y1="6" x2="15" y2="6"/>)svg"},
    {0xF14A, "rotateLeft", KSIcons::rotateLeft,
     R"svg(<path d="M4 10a8 8 0 1 1 1.5 6.5"/><polyline points="4 4 4 10 10 10"/>)svg"},
    {0xF14B, "rotateRight", KSIcons::rotateRight,
     R"svg(<path d="M20 10a8 8 0 1 0-1.5 6.5"/><polyline points="20 4 20 10 14 10"/>)svg"},
    {0xF14C, "typeDoubleSided", KSIcons::typeDoubleSided,
     R"svg(<rect x="8" y="2" width="12" height="17" rx="1"/><path d="M16 19v2a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h3"/>)svg"},
    {0xF14D, "typeSingleSided", KSIcons::typeSingleSided,
     R"svg(<rect x="6" y="3" width="12" height="18" rx="1"/><line x1="9" y1="8" x2="15" y2="8"/><line x1="9" y1="12" x2="15" y2="12"/>)svg"},
};
// clang-format on

} // namespace

// Finds the entry drawn for an icon, in time linear in the table's length. The scan does not
// depend on the table's order, so entries can stay in the font's own file-name order. Should an
// icon appear twice, the earlier entry is the one returned.
const KSImpositionIcons::Glyph* KSImpositionIcons::byIcon(KSIcons icon)
{
    // The loop binds each element by reference, so the address returned below is that of the table
    // element itself. That element has static storage and stays valid for the whole program, and
    // the caller never frees it.
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.icon == icon)
            return &glyph;
    }
    // Null means the icon is not an imposition glyph. iconGlyph relies on this to fall through to
    // no glyph, and any caller must test it before passing the entry to svg, which takes a
    // reference.
    return nullptr;
}

// The reverse lookup, from a code point in the font back to its entry, scanned the same way. For
// example, 0xF101 gives the anchorCenterBottom entry, while 0xF100, before the first entry, gives
// null.
const KSImpositionIcons::Glyph* KSImpositionIcons::byCodePoint(char32_t codePoint)
{
    for (const Glyph& glyph : kGlyphs) {
        // Only the value is compared and no font family takes part, so the caller must already
        // know the code point belongs to this font.
        if (glyph.codePoint == codePoint)
            return &glyph;
    }
    return nullptr;
}

// The number of entries, fixed at compile time. Because the code points are consecutive, the last
// one is 0xF101 + count() - 1.
int KSImpositionIcons::count()
{
    // std::size of a built-in array is its element count, and the cast narrows that size_t to int.
    return static_cast<int>(std::size(kGlyphs));
}

// Builds the text anew on each call; nothing is cached. For the anchorCenterCenter entry, the
// result is the opening svg tag, then its rect and circle elements, then the closing tag and a
// newline. That newline is the same ending normalised() gives the Lucide texts.
QString KSImpositionIcons::svg(const Glyph& glyph)
{
    // The root sets fill none and a black stroke of width 2 with round caps and joins, so shapes
    // without their own attributes draw as black outlines. Shapes carrying fill "#000000" override
    // the inherited fill and come out solid, and a stroke-dasharray on a shape dashes only that
    // shape. The 0 0 24 24 view box matches the space the shapes are written in, and the shapes
    // are read as Latin-1, which covers their plain ASCII markup.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
                          "fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" stroke-linecap=\"round\" "
                          "stroke-linejoin=\"round\">")
        + QLatin1String(glyph.shapes) + QStringLiteral("</svg>\n");
}

} // namespace ks
