#include "pkg_widgets/extensions/text_style_extension.h"

#include "pkg_core_ui/extensions/color_extension.h"

#include <QPalette>
#include <QWidget>

#include <cmath>

namespace ks
{

QFont fontOver(const QFont& base, const TextStyle& style)
{
    QFont font = base;
    if (style.fontSize && *style.fontSize > 0)
        font.setPixelSize(static_cast<int>(std::lround(*style.fontSize)));
    if (style.fontWeight)
        font.setWeight(static_cast<QFont::Weight>(*style.fontWeight));
    if (style.italic)
        font.setItalic(*style.italic);
    return font;
}

QFont fontOf(const TextStyle& style)
{
    // A default-constructed QFont resolves nothing, so only what the style sets overrides.
    return fontOver(QFont(), style);
}

void applyTextStyle(QWidget* widget, const std::optional<TextStyle>& style)
{
    const TextStyle applied = style.value_or(TextStyle{});
    widget->setFont(fontOf(applied));
    // An empty palette resolves nothing either: the widget keeps its inherited colours.
    QPalette palette;
    if (applied.color) {
        const QColor color = toColor(*applied.color);
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        // A text inside a button draws in the button's text role: without it, a button's label
        // would show the palette's colour, not its own (the disabled grey of the theme).
        palette.setColor(QPalette::ButtonText, color);
    }
    widget->setPalette(palette);
}

} // namespace ks
