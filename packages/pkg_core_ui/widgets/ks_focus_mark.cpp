/*
 * Draws a keyboard-focus outline as its own click-through widget, placed on the nearest ground
 * around its host. settle() picks that ground, reparents the mark onto it and watches the host and
 * every widget between it and the ground. follow() then sizes and shows the mark from the host's
 * place on the ground. The filter turns focus, enable and mouse events on the control into
 * repaints, and moves, resizes or parent changes along the chain into follow() or settle(). The
 * colour is the shape's own when it stands out from the ground, else black or white.
 */
#include "pkg_core_ui/widgets/ks_focus_mark.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/widgets/ks_painted_ground.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace ks
{
namespace
{

// The colour `widget` paints its ground in, when it paints one.
std::optional<QColor> paintedGround(const QWidget* widget)
{
    // A widget that is not a KSPaintedGround, or whose ground colour is fully transparent, counts
    // as painting none.
    const auto* painted = dynamic_cast<const KSPaintedGround*>(widget);
    const std::optional<QColor> color = painted ? painted->groundColor() : std::nullopt;
    return color && color->alpha() != 0 ? color : std::nullopt;
}

// The ground `widget` stands on: the nearest widget from it upwards that paints one, else its
// window (a dialog's own, never the window under it).
template <typename Widget>
Widget* groundWidget(Widget* widget)
{
    // Stops at the first window even when it paints nothing.
    while (!widget->isWindow() && !paintedGround(widget))
        widget = widget->parentWidget();
    return widget;
}

} // namespace

// How far the mark reaches beyond the control's edge.
constexpr int kReach = 4;
// The margin around the host has to hold the gap and the whole outline, or the stroke would be cut
// at the mark's edge.
static_assert(kReach >= KSFocusMark::kGap + KSFocusMark::kWidth);

KSFocusMark* KSFocusMark::attach(QWidget* control, ShapeOf shape, QWidget* host)
{
    return new KSFocusMark(control, std::move(shape), host ? host : control);
}

KSFocusMark::KSFocusMark(QWidget* control, ShapeOf shape, QWidget* host)
    : QWidget(host)
    , m_control(control)
    , m_host(host)
    , m_shape(std::move(shape))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // When the control is also the host, settle() puts the filter on it as part of the chain.
    if (control != host)
        control->installEventFilter(this);
    // The mark may be parented to a ground above the host, so it would not go with the host on its
    // own; it is hidden at once and deleted later.
    connect(host, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
    settle();
}

void KSFocusMark::settle()
{
    // The control's filter is kept: it is installed only once, in the constructor, and is needed
    // for focus events.
    for (const QPointer<QWidget>& widget : std::as_const(m_chain)) {
        if (widget && widget != m_control)
            widget->removeEventFilter(this);
    }
    m_chain.clear();
    if (!m_host)
        return;
    // The ground around the host, which the host's own ground does not count for.
    QWidget* ground = m_host->isWindow() ? m_host.data() : groundWidget(m_host->parentWidget());
    // Reparents only when the ground changed. The old parent's filter is dropped unless that
    // parent is the host, which is watched again below.
    if (ground != parentWidget()) {
        if (parentWidget() && parentWidget() != m_host)
            parentWidget()->removeEventFilter(this);
        setParent(ground);
        if (ground != m_host)
            ground->installEventFilter(this);
    }
    m_chain.append(m_host);
    m_host->installEventFilter(this);
    // Every widget between host and ground is watched, since moving any of them moves the host on
    // the ground.
    for (QWidget* widget = m_host->parentWidget(); widget && widget != ground; widget = widget->parentWidget()) {
        m_chain.append(widget);
        widget->installEventFilter(this);
    }
    follow();
}

void KSFocusMark::follow()
{
    if (!m_host)
        return;
    QWidget* ground = parentWidget();
    // A host that is a window is its own ground; the mark covers it exactly, with no reach margin.
    if (ground == m_host) {
        setGeometry(m_host->rect());
        show();
    } else {
        // Example: a host at (10,20) on the ground, 100×30, gives a mark at (6,16), 108×38.
        const QRect place(m_host->mapTo(ground, QPoint(0, 0)), m_host->size());
        setGeometry(place.marginsAdded(QMargins(kReach, kReach, kReach, kReach)));
        // Hidden while the host, or any widget between it and the ground, is hidden.
        setVisible(m_host->isVisibleTo(ground));
    }
    raise();
}

QRect KSFocusMark::hostRect() const
{
    if (!m_host)
        return {};
    // Undoes follow()'s margin: a 108×38 mark gives back the host at (4,4), 100×30.
    return parentWidget() == m_host.data() ? rect() : rect().marginsRemoved(QMargins(kReach, kReach, kReach, kReach));
}

bool KSFocusMark::isShown() const
{
    return m_control && m_visibleFocus && m_control->isEnabled() && m_control->hasFocus();
}

QColor KSFocusMark::groundOf(const QWidget* widget)
{
    const QWidget* ground = groundWidget(widget);
    return paintedGround(ground).value_or(ground->palette().color(QPalette::Window));
}

QColor KSFocusMark::standingOut(const QColor& preferred, const QColor& ground)
{
    // The preferred colour is kept only when it is fully opaque and meets the contrast threshold
    // against the ground.
    if (preferred.isValid() && preferred.alpha() == 255 && contrastRatio(preferred, ground) >= kGraphicContrast)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie the mark is black.
    return contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
}

QColor KSFocusMark::color() const
{
    // Measured against the ground the mark stands on, its parent, not against the host's own
    // colour.
    return standingOut(m_shape ? m_shape().color : QColor(), groundOf(parentWidget()));
}

bool KSFocusMark::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // A focus gained by the mouse hides the mark. Window activation and a closing popup
            // leave it as it was, and any other reason, such as the keyboard, shows it.
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::MouseFocusReason:
                m_visibleFocus = false;
                break;
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
                break;
            default:
                m_visibleFocus = true;
            }
            update();
            break;
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
            update();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click on a control that already has focus hides the mark until keyboard focus
            // comes back.
            if (m_visibleFocus) {
                m_visibleFocus = false;
                update();
            }
            break;
        default:
            break;
        }
    }
    const bool inChain = std::any_of(m_chain.cbegin(), m_chain.cend(),
                                     [watched](const QPointer<QWidget>& widget) { return widget == watched; });
    if (inChain) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            follow();
            break;
        case QEvent::ParentChange:
            // Onto the ground wherever the host goes now.
            settle();
            break;
        default:
            break;
        }
    }
    // The parent is the ground. Its filter raises the mark over later children and settles it
    // again when the ground itself moves in a tree still being built.
    if (watched == parent()) {
        if (event->type() == QEvent::ChildAdded) {
            // Widgets added later would cover the outline.
            raise();
        } else if (event->type() == QEvent::ParentChange && !inChain) {
            // A tree still being built: a ground may lie above it now.
            settle();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KSFocusMark::paintEvent(QPaintEvent*)
{
    if (!isShown() || !m_shape)
        return;
    const Shape shape = m_shape();
    // The outline's middle runs half its width beyond the gap outside the control's shape.
    const double out = kGap + kWidth / 2;
    QRectF box = QRectF(hostRect().marginsRemoved(shape.inset)).adjusted(-out, -out, out, out);
    // Round the part that shows: a parent may cut the mark.
    if (const QRect visible = visibleRegion().boundingRect(); !visible.isEmpty())
        box &= QRectF(visible).adjusted(kWidth / 2, kWidth / 2, -kWidth / 2, -kWidth / 2);
    if (box.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color(), kWidth));
    painter.setBrush(Qt::NoBrush);
    if (shape.round) {
        painter.drawEllipse(box);
        return;
    }
    // Capped at half the shorter side: a 40×20 box allows a radius of at most 10.
    const double radius = std::clamp(shape.radius + out, 0.0, std::min(box.width(), box.height()) / 2);
    painter.drawRoundedRect(box, radius, radius);
}

} // namespace ks
