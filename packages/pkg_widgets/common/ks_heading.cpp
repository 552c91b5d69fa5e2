#include "pkg_widgets/common/ks_heading.h"

#include <QEvent>

namespace ks
{

namespace
{

// The kit themes' large title size.
constexpr double kTitleLargeSize = 18;

} // namespace

KSHeading::KSHeading(KSTextGetter text, QWidget* parent)
    : KSLabel(std::move(text), {.style = {.fontSize = kTitleLargeSize}}, parent)
{
}

double KSHeading::titleLargeSize(const QWidget*)
{
    return kTitleLargeSize;
}

void KSHeading::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        const double size = titleLargeSize(this);
        if (options().style.fontSize != size)
            setTextStyle({.fontSize = size});
    }
    KSLabel::changeEvent(event);
}

} // namespace ks
