#pragma once

#include "pkg_icons/enums/ks_icons.h"

#include <QString>

#include <optional>

namespace ks
{

// A glyph of an icon font: the font family the kit knows it by and its code point in that family.
struct KSIconGlyph
{
    QString fontFamily;
    char32_t codePoint = 0;

    friend bool operator==(const KSIconGlyph&, const KSIconGlyph&) = default;
};

namespace KSIconFontFamily
{
inline const QString materialIcons = QStringLiteral("MaterialIcons");
inline const QString materialCommunityIcons = QStringLiteral("MaterialCommunityIcons");
inline const QString antDesign = QStringLiteral("AntDesign");
inline const QString foundation = QStringLiteral("Foundation");
inline const QString impositionIcons = QStringLiteral("KSImpositionIcons");
} // namespace KSIconFontFamily

// The glyph of an icon that has no SVG text (the imposition icons and sixteen glyphs of published
// icon fonts); none for the icons drawn from an SVG text, which never need one.
std::optional<KSIconGlyph> iconGlyph(KSIcons icon);

} // namespace ks
