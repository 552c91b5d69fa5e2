#pragma once

#include "pkg_themes/vo/text_theme.h"

#include <QFont>

#include <optional>

class QWidget;

namespace ks
{

// TextStyleExtension: a theme's text style on Qt widgets. A member the style does not set stays
// inherited from the surroundings (the parent's font and palette), so a style says only what it
// changes.

// A font that resolves only the style's font members (size in pixels, weight, slant).
QFont fontOf(const TextStyle& style);

// `base` with the style's font members applied.
QFont fontOver(const QFont& base, const TextStyle& style);

// Sets the style's font members and colour on `widget`; none (or an empty style) leaves the widget
// with what it inherits.
void applyTextStyle(QWidget* widget, const std::optional<TextStyle>& style);

} // namespace ks
