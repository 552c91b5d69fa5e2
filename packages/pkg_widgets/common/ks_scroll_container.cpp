/*
 * Provides a vertical scroll view whose scroll bar is a KSScrollbar, plus a round scroll-to-top
 * prompt floating at the top right. Each change of the bar's value goes through onScrolled, which
 * tracks a run of scrolling in one direction using m_lastValue, m_runStart and m_direction, and
 * offers or withdraws the prompt from the run's length and the offset. relocate and the prompt's
 * own animation change the value without counting as user scrolling. The scroll behaviour is
 * applied at first polish and again when the physics change afterwards.
 */
#include "pkg_widgets/common/ks_scroll_container.h"

#include "pkg_widgets/behaviors/ks_scroll_behavior.h"
#include "pkg_widgets/common/ks_scrollbar.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/utils/theme.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <functional>

namespace ks
{

// The round prompt: a circle in the app bar's colours with a rounded upward arrow, growing from
// nothing when offered and shrinking away when withdrawn.
class KSScrollToTopButton : public QWidget
{
public:
    static constexpr int kIcon = 24;
    static constexpr int kPadding = 8;
    // 24 + 2 × 8 gives a 40 px circle; with the shadow margin the widget is 48 px square.
    static constexpr int kDiameter = kIcon + 2 * kPadding;
    // Room for the shadow around the circle.
    static constexpr int kShadow = 4;

    KSScrollToTopButton(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
        , m_grow(new QVariantAnimation(this))
    {
        setFixedSize(kDiameter + 2 * kShadow, kDiameter + 2 * kShadow);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_TranslucentBackground);
        m_grow->setDuration(500);
        connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_scale = value.toDouble();
            update();
        });
        // The prompt hides only once a shrink ends. If it is offered again mid-shrink, m_shown is
        // true and it stays visible.
        connect(m_grow, &QVariantAnimation::finished, this, [this] {
            if (!m_shown)
                hide();
        });
        hide();
    }

    void setShown(bool shown)
    {
        if (shown == m_shown)
            return;
        m_shown = shown;
        m_grow->stop();
        // Starting from the current scale lets a reversal midway grow or shrink from where it is,
        // instead of jumping.
        m_grow->setStartValue(m_scale);
        m_grow->setEndValue(shown ? 1.0 : 0.0);
        if (shown) {
            show();
            raise();
        }
        m_grow->start();
    }

    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_scale <= 0)
            return;
        const ThemeData& theme = Theme::of(this);
        const QColor background = toColor(theme.appBarTheme.backgroundColor.value_or(theme.primaryColor));
        const QColor foreground
            = theme.appBarTheme.foregroundColor ? toColor(*theme.appBarTheme.foregroundColor) : QColor(Qt::white);
        const double elevation = theme.appBarTheme.elevation.value_or(4.0);

        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(m_scale, m_scale);
        const double radius = kDiameter / 2.0;
        if (elevation > 0) {
            // A soft shadow below the circle, deeper with the elevation.
            const double drop = std::min(elevation, double(kShadow)) / 2.0;
            for (int ring = 3; ring >= 1; --ring) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0, 0, 0, 18));
                painter.drawEllipse(QPointF(0, drop), radius + ring * 0.75, radius + ring * 0.75);
            }
        }
        painter.setBrush(background);
        painter.drawEllipse(QPointF(0, 0), radius, radius);
        // The arrow: a stem and a head with round ends, in the icon's 24-unit box.
        QPen pen(foreground, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath arrow;
        // The arrow is centred on the origin, so the painter's scale shrinks it along with the
        // circle.
        arrow.moveTo(0, 7);
        arrow.lineTo(0, -7);
        arrow.moveTo(-6, -1);
        arrow.lineTo(0, -7);
        arrow.lineTo(6, -1);
        painter.drawPath(arrow);
    }

    bool event(QEvent* event) override
    {
        return refreshAfter(
            event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { update(); });
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPointF offset = event->position() - QRectF(rect()).center();
        const double radius = kDiameter / 2.0;
        // Only clicks inside the circle count, not the square widget. A click at offset (24, 24)
        // is about 34 from the centre, outside radius 20, and does nothing. Taps while the prompt
        // is shrinking are ignored too.
        if (event->button() == Qt::LeftButton && m_shown
            && offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QVariantAnimation* m_grow;
    double m_scale = 0;
    bool m_shown = false;
};

namespace
{

// The view for a child that does not scroll by itself.
QAbstractScrollArea* scrollAreaAround(QWidget* child)
{
    auto* area = new QScrollArea;
    // A resizable widget follows the viewport's width, and the horizontal bar is off, so content
    // wraps instead of scrolling sideways.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(child);
    if (child != nullptr)
        child->setAutoFillBackground(false);
    return area;
}

// The "ease" curve: cubic (0.25, 0.1) (0.25, 1.0).
QEasingCurve easeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

KSScrollContainer::KSScrollContainer(QWidget* child, std::optional<KSScrollPhysics> physics, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_view(qobject_cast<QAbstractScrollArea*>(child))
    , m_physics(physics)
{
    // A child that is not a scroll area, or a null child, makes qobject_cast return null, so it is
    // wrapped.
    if (m_view == nullptr)
        m_view = scrollAreaAround(child);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollbar = new KSScrollbar(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);

    m_toTop = new QVariantAnimation(this);
    m_toTop->setDuration(static_cast<int>(kToTopDuration.count()));
    m_toTop->setEasingCurve(easeCurve());
    connect(m_toTop, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_scrollbar->setValue(value.toInt()); });
    // Once the trip to the top ends, the run starts afresh at the new value, so the trip is not
    // counted as the user scrolling up.
    connect(m_toTop, &QVariantAnimation::finished, this, [this] {
        m_lastValue = m_scrollbar->value();
        m_runStart = m_lastValue;
        m_direction = 0;
    });

    // The prompt is a child of the container, not of the view, so it floats above the content and
    // placePrompt positions it.
    m_prompt = new KSScrollToTopButton([this] { scrollToTop(); }, this);
    connect(m_scrollbar, &QScrollBar::valueChanged, this, &KSScrollContainer::onScrolled);
}

KSScrollContainer::~KSScrollContainer() = default;

QScrollBar* KSScrollContainer::verticalController() const
{
    return m_scrollbar;
}

QWidget* KSScrollContainer::scrollToTopButton() const
{
    return m_prompt;
}

void KSScrollContainer::setPhysics(std::optional<KSScrollPhysics> physics)
{
    if (physics == m_physics)
        return;
    m_physics = physics;
    // Before the first polish the container may not yet sit in its window. The Polish event
    // applies the behaviour then, so nothing is applied early.
    if (testAttribute(Qt::WA_WState_Polished))
        applyBehavior();
}

void KSScrollContainer::doScrollToBottom()
{
    // maximum() is read only when the timer fires, so content added during the 50 ms is included.
    m_jump = m_timers(kJumpDelay, [this] { m_scrollbar->setValue(m_scrollbar->maximum()); });
}

void KSScrollContainer::relocate(int value)
{
    const int before = m_scrollbar->value();
    // With the flag set, onScrolled only records the new value.
    m_relocating = true;
    m_scrollbar->setValue(value);
    m_relocating = false;
    // The user's current run of scrolling moves along, so its distance stays what they scrolled.
    m_runStart += m_scrollbar->value() - before;
    if (m_scrollbar->value() <= kPromptScrollDistance)
        setOffered(false);
}

bool KSScrollContainer::event(QEvent* event)
{
    // By the first polish the container has its place in the window, whose scroll behaviour it takes.
    if (event->type() == QEvent::Polish)
        applyBehavior();
    return QWidget::event(event);
}

void KSScrollContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePrompt();
}

void KSScrollContainer::applyBehavior()
{
    KSScrollBehavior::of(this)->applyTo(m_view, m_physics);
}

void KSScrollContainer::placePrompt()
{
    constexpr int margin = 16;
    // With width 400, x = 400 − 16 − 40 − 4 = 340 and y = 12. The circle then spans 344 to 384
    // horizontally, so its edge sits 16 from the right and from the top.
    m_prompt->move(width() - margin - KSScrollToTopButton::kDiameter - KSScrollToTopButton::kShadow,
                   margin - KSScrollToTopButton::kShadow);
}

void KSScrollContainer::onScrolled(int value)
{
    // The last value is stored before the early returns, so the next change is measured from here.
    const int previous = m_lastValue;
    m_lastValue = value;
    if (m_relocating)
        return;
    // The prompt's own trip to the top says nothing about what the user does.
    if (m_toTop->state() == QAbstractAnimation::Running || value == previous)
        return;
    const int direction = value > previous ? 1 : -1;
    // A reversal starts a new run at the value before the reversal.
    if (direction != m_direction) {
        m_direction = direction;
        m_runStart = previous;
    }
    if (value <= kPromptScrollDistance) {
        setOffered(false);
        return;
    }
    // An upward run from 2000 reaching 1790 has covered 210 and is still above 500, so the prompt
    // is offered. A run from 700 to 450 covers 250 but ends at 500 or less, so it is withdrawn. A
    // downward run from 1000 to 1250 withdraws it.
    if (direction < 0 && m_runStart - value > kPromptScrollDistance)
        setOffered(value > kPromptMinimumOffset);
    else if (direction > 0 && value - m_runStart > kPromptScrollDistance)
        setOffered(false);
}

void KSScrollContainer::setOffered(bool offered)
{
    // Repeated calls change nothing, so the grow animation is not restarted.
    if (offered == m_offered)
        return;
    m_offered = offered;
    // The prompt is positioned just before it shows, so it appears at the current width.
    if (offered)
        placePrompt();
    m_prompt->setShown(offered);
}

void KSScrollContainer::scrollToTop()
{
    setOffered(false);
    // A second tap during the trip restarts it from the current value.
    m_toTop->stop();
    m_toTop->setStartValue(m_scrollbar->value());
    m_toTop->setEndValue(0);
    m_toTop->start();
}

} // namespace ks
