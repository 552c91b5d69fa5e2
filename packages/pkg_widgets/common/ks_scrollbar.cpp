#include "pkg_widgets/common/ks_scrollbar.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_themes/utils/theme.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace ks
{

namespace
{

// Geometry only: no step arrows, so the whole length is track and the style's hit tests match
// what paintEvent draws. The colours are painted, not styled.
const char* const kGeometrySheet = "QScrollBar:vertical { width: 12px; margin: 0px; border: none; }"
                                   "QScrollBar::handle:vertical { min-height: 32px; }"
                                   "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                                   " { height: 0px; border: none; }"
                                   "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                                   " { background: none; }";

QColor withAlpha(const RGB& rgb, int alpha)
{
    QColor color = toColor(rgb);
    color.setAlpha(alpha);
    return color;
}

} // namespace

KSScrollbar::KSScrollbar(QAbstractScrollArea* view)
    : QScrollBar(Qt::Vertical, view)
{
    setStyleSheet(QString::fromLatin1(kGeometrySheet));
    setFixedWidth(kThickness);
    if (view != nullptr) {
        view->setVerticalScrollBar(this);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

QRect KSScrollbar::thumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void KSScrollbar::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = Theme::of(this);
    const RGB& ink = theme.colorScheme.onSurface;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track: a faint band with a hairline at its inner edge.
    const QColor track = withAlpha(ink, 0x0D);
    painter.fillRect(rect(), track);
    painter.fillRect(QRect(0, 0, 1, height()), withAlpha(ink, 0x1A));
    // The thumb: a rounded bar inset from the edges; none while everything is in view. It stands
    // out from the track as a control's part must (3 to 1), and half as much again while dragged:
    // in the ink's shade where that does on the ground the bar lies on, else in the nearest shade
    // that does.
    const QRect thumb = thumbRect().adjusted(2, 2, -2, -2);
    if (maximum() <= minimum() || !thumb.isValid())
        return;
    const QColor trackSeen = toColor(blendOver(toRGB(track), toRGB(KSFocusMark::groundOf(this))));
    const bool dragged = isSliderDown();
    painter.setPen(Qt::NoPen);
    painter.setBrush(readableOn(withAlpha(ink, dragged ? 0x99 : 0x66), trackSeen,
                                dragged ? kGraphicContrast * 1.5 : kGraphicContrast));
    painter.drawRoundedRect(QRectF(thumb), 4, 4);
}

bool KSScrollbar::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QScrollBar::event(event); }, [this] { update(); });
}

} // namespace ks
