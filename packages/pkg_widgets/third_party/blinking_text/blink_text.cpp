/*
 * BlinkText draws one line of text whose pen colour moves back and forth between two colours. A
 * linear QVariantAnimation runs from 0 to 1 over half a period and then back again. onFinished
 * flips its direction and counts one blink on each forward finish, and after m_times blinks the
 * animation stops at the end of the backward run. A times value of 0 or less never sets
 * m_stopping, so the blinking goes on. Each paint blends the colours by the animation's current
 * value and applies the text style to the widget font.
 */
#include "pkg_widgets/third_party/blinking_text/blink_text.h"

#include "pkg_widgets/extensions/text_style_extension.h"

#include <QEvent>
#include <QPainter>

namespace ks
{
namespace
{

// Rounds to the nearest integer. For example, a = 0, b = 255 and t = 0.5 give 127.5, which rounds
// to 128.
int lerp(int a, int b, double t)
{
    return static_cast<int>(std::lround(a + (b - a) * t));
}

} // namespace

BlinkText::BlinkText(const QString& text,
                     const TextStyle& style,
                     const QColor& beginColor,
                     const QColor& endColor,
                     std::chrono::milliseconds halfPeriod,
                     int times,
                     QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
    , m_beginColor(beginColor)
    , m_endColor(endColor)
    , m_halfPeriod(halfPeriod)
    , m_times(times)
{
    // A fixed size policy keeps the widget at its size hint, the width of the text on one line.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(static_cast<int>(halfPeriod.count()));
    m_animation.setEasingCurve(QEasingCurve::Linear);
    // Each new animation value triggers a repaint, so the colour follows the animation.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_animation, &QVariantAnimation::finished, this, &BlinkText::onFinished);
    m_animation.start();
}

// With m_times 2: the first forward finish counts 1 and runs back. The backward finish restarts
// forward. The second forward finish counts 2, sets m_stopping and runs back, and after that
// backward finish nothing restarts.
void BlinkText::onFinished()
{
    if (m_animation.direction() == QAbstractAnimation::Forward) {
        ++m_blinks;
        // The last blink still runs back, a half period, and ends there.
        m_stopping = m_times > 0 && m_blinks >= m_times;
        m_animation.setDirection(QAbstractAnimation::Backward);
        m_animation.start();
    } else if (!m_stopping) {
        m_animation.setDirection(QAbstractAnimation::Forward);
        m_animation.start();
    }
    update();
}

void BlinkText::setColors(const QColor& beginColor, const QColor& endColor)
{
    m_beginColor = beginColor;
    m_endColor = endColor;
    update();
}

QColor BlinkText::currentColor() const
{
    const double t = m_animation.currentValue().toDouble();
    // Each channel, alpha included, is blended separately. At t = 0 the colour is the begin colour
    // and at t = 1 the end colour.
    return QColor(lerp(m_beginColor.red(), m_endColor.red(), t), lerp(m_beginColor.green(), m_endColor.green(), t),
                  lerp(m_beginColor.blue(), m_endColor.blue(), t), lerp(m_beginColor.alpha(), m_endColor.alpha(), t));
}

QFont BlinkText::textFont() const
{
    // Style members are applied over the widget's own font, so the font for painting and for the
    // size hint follows font changes.
    return fontOver(font(), m_style);
}

QSize BlinkText::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    return QSize(metrics.horizontalAdvance(m_text), metrics.height());
}

void BlinkText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(currentColor());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

void BlinkText::changeEvent(QEvent* event)
{
    // A font change changes the size hint, so the layout is told to read it again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace ks
