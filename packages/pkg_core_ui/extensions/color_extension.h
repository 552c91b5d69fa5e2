#pragma once

#include "pkg_colors/models/rgb.h"
#include "pkg_colors/utils/contrast.h"

#include <QColor>
#include <QString>

namespace ks
{

// Bridges between Qt's colour and the colour library. A Qt colour's 8-bit value of a component is
// the component times 255, rounded and masked to 8 bits.

// ColorExtension

// The colour's 8-bit alpha, red, green and blue.
RGB toRGB(const QColor& color);

// An opaque colour derived from a hash of the text's UTF-16 code units: the same text always gives
// the same colour, so a title gets a colour of its own without configuration.
QColor fromText(const QString& text);

// Opaque white or black, whichever reads better on the colour.
QColor mostContrastingBlackOrWhite(const QColor& color);

// The contrast ratio of two colours as seen, each drawn opaque (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// `ink` where it keeps `floor` to 1 against `ground` (the ink drawn over the ground), else the
// nearest colour of its hue that does (see the colour library's readableOn).
QColor readableOn(const QColor& ink, const QColor& ground, double floor);

// As readableOn, on the ground tinted by `tint` (0 to 1) of the ink itself (see the colour
// library's readableOnTint).
QColor readableOnTint(const QColor& ink, const QColor& ground, double tint, double floor);

// The grey of the colour, keeping its alpha.
QColor monochrome(const QColor& color);

// Darker or lighter by a step of amount / 255 * 100 (rounded) lightness units out of 255; keeps the
// colour's alpha.
QColor darken(const QColor& color, int amount);
QColor lighten(const QColor& color, int amount);

// RgbExtension

// The sRGB colour of the low 8 bits of each field.
QColor toColor(const RGB& rgb);

} // namespace ks
