#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace ks
{

// The published icon fonts, embedded in this library and loaded into the application's font
// database on first use. Fonts are known by the kit's family names ("MaterialIcons", ...), which are
// not the names the font files give themselves.
class KSIconFonts
{
public:
    // A font of the family at the pixel size that draws only its own glyphs (no fallback to other
    // fonts); none for a family the kit ships no font for. Needs a QGuiApplication.
    static std::optional<QFont> font(const QString& kitFamily, int pixelSize);

    // The code point of a kit glyph in the shipped font. The kit numbers four Material glyphs as
    // another build of that font does; the shipped font has them at its own code points.
    static char32_t fontCodePoint(const QString& kitFamily, char32_t codePoint);
};

} // namespace ks
