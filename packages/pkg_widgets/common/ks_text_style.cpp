/*
 * Operations on KSTextStyle: merging two partial styles, turning the font members into a QFont,
 * and putting font and colour on a widget. Each step touches only the members that are set.
 */
#include "pkg_widgets/common/ks_text_style.h"

#include <QPalette>
#include <QWidget>

#include <cmath>

namespace ks
{

KSTextStyle KSTextStyle::merge(const KSTextStyle& over) const
{
    KSTextStyle result = *this;
    // A member set in `over` wins; an unset one keeps this style's value, e.g. only colour set in
    // `over` changes only the colour.
    if (over.color)
        result.color = over.color;
    if (over.fontSize)
        result.fontSize = over.fontSize;
    if (over.fontWeight)
        result.fontWeight = over.fontWeight;
    if (over.fontFamily)
        result.fontFamily = over.fontFamily;
    if (over.italic)
        result.italic = over.italic;
    return result;
}

QFont KSTextStyle::fontOver(const QFont& base) const
{
    QFont font = base;
    // Rounded to whole pixels, e.g. 12.6 gives 13; a size of zero or less is ignored.
    if (fontSize && *fontSize > 0)
        font.setPixelSize(static_cast<int>(std::lround(*fontSize)));
    if (fontWeight)
        font.setWeight(static_cast<QFont::Weight>(*fontWeight));
    if (fontFamily)
        font.setFamilies({*fontFamily});
    if (italic)
        font.setItalic(*italic);
    return font;
}

QFont KSTextStyle::font() const
{
    // A default-constructed QFont resolves nothing, so only what is set here overrides.
    return fontOver(QFont());
}

void KSTextStyle::applyTo(QWidget* widget) const
{
    widget->setFont(font());
    QPalette palette;
    if (color) {
        // Both roles are set: labels read WindowText, while text-editing widgets read Text.
        palette.setColor(QPalette::WindowText, *color);
        palette.setColor(QPalette::Text, *color);
    }
    // An empty palette resolves nothing either: the widget keeps its inherited colours.
    widget->setPalette(color ? palette : QPalette());
}

} // namespace ks
