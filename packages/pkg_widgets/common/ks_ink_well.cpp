/*
 * Wraps a child in a fixed-size, tab-focusable widget that paints a rounded highlight beneath it
 * while hovered or focused. A left press followed by a release inside the bounds calls the tap
 * callback, and so do the attached key and screen-reader press handlers. Enter and leave events,
 * enabled by WA_Hover, track hover state. The focus events only schedule a repaint, since
 * paintEvent asks hasFocus directly.
 */
#include "pkg_widgets/common/ks_ink_well.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_core_ui/widgets/ks_press_keys.h"
#include "pkg_themes/utils/theme.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace ks
{

KSInkWell::KSInkWell(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_onTap(std::move(onTap))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // With a fixed policy the well keeps the size its layout derives from the child.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The child shows through; the highlight is drawn under it.
    setAttribute(Qt::WA_Hover);
    // In the colour of text on the page, where the kit's tappable areas stand.
    KSFocusMark::attach(this, [this] {
        return KSFocusMark::Shape{.color = toColor(Theme::of(this).colorScheme.onSurface), .radius = m_radius};
    });
    // A button to screen readers, which can press it; its owner names it.
    KSAccessible::attach(this, {.press = [this] { tap(); }});
    KSPressKeys::attach(this, [this] { tap(); });
}

void KSInkWell::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void KSInkWell::tap()
{
    if (m_onTap)
        m_onTap();
}

void KSInkWell::paintEvent(QPaintEvent*)
{
    // Nothing is painted while neither hovered nor focused, so only the child shows.
    if (!m_hovered && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The radius is capped at half the shorter side, e.g. a 100x30 well with radius 40 uses 15,
    // giving round ends.
    const double radius = std::min(m_radius, std::min(width(), height()) / 2.0);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, toColor(Theme::of(this).highlightColor));
}

void KSInkWell::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void KSInkWell::leaveEvent(QEvent* event)
{
    m_hovered = false;
    // Leaving drops a pending press, so a release after coming back in does not tap.
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

void KSInkWell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void KSInkWell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // A release outside the bounds still ends the press but does not tap.
        if (rect().contains(event->position().toPoint()))
            tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KSInkWell::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void KSInkWell::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

} // namespace ks
