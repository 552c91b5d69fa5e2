/*
 * Builds a KSLabel whose text style holds only the font size of the theme's large titles. That
 * size is read from the parent at construction, read again from the heading itself on each theme
 * refresh, and applied only when it changed.
 */
#include "pkg_widgets/common/ks_heading.h"

#include "pkg_core_ui/utils/ks_refresh.h"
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
    // The theme may have changed, or a nearer one applies now.
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return KSLabel::event(event); },
        [this] {
            // Read from this widget rather than the construction parent, so a nearer theme now in
            // force applies.
            const TextStyle style = headingStyle(this);
            // Comparing first avoids restyling every text child when the size is unchanged.
            if (options().style != style)
                setTextStyle(style);
        });
}

} // namespace ks
