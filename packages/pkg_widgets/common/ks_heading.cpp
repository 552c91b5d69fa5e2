#include "pkg_widgets/common/ks_heading.h"

#include "pkg_themes/utils/theme.h"

#include <QEvent>

namespace ks
{

namespace
{

TextStyle headingStyle(const QWidget* widget)
{
    return TextStyle{.fontSize = KSHeading::titleLargeSize(widget)};
}

} // namespace

KSHeading::KSHeading(KSTextGetter text, QWidget* parent)
    : KSLabel(std::move(text), {.style = headingStyle(parent)}, parent)
{ }

std::optional<double> KSHeading::titleLargeSize(const QWidget* widget)
{
    return Theme::of(widget).textTheme.titleLarge.fontSize;
}

bool KSHeading::event(QEvent* event)
{
    switch (event->type()) {
    // The theme may have changed, or a nearer one applies now.
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
    case QEvent::Polish: {
        const TextStyle style = headingStyle(this);
        if (options().style != style)
            setTextStyle(style);
        break;
    }
    default:
        break;
    }
    return KSLabel::event(event);
}

} // namespace ks
