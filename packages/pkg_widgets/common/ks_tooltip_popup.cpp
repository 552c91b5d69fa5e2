/*
 * Draws the window of a tooltip. It is sized once in the constructor from the message's text
 * bounds plus padding. It is then painted as a filled rounded box with the message inside.
 */
#include "pkg_widgets/common/ks_tooltip_popup.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace ks
{

KSTooltipPopup::KSTooltipPopup(const QString& message,
                               const QColor& background,
                               const QColor& foreground,
                               const QFont& font)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_message(message)
    , m_background(background)
    , m_foreground(foreground)
{
    // A translucent background keeps the pixels outside the rounded corners transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The window deletes itself once closed, so whoever closes it must not use it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFont(font);
    // Sized once here; the message never changes after construction.
    resize(sizeHint());
}

QSize KSTooltipPopup::sizeHint() const
{
    // The very large bounding box means only explicit newlines break the text.
    const QRect text
        = fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::TextExpandTabs, m_message);
    return {text.width() + 2 * kPaddingX, text.height() + 2 * kPaddingY};
}

void KSTooltipPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(box, m_background);
    painter.setPen(m_foreground);
    // The text is inset by the same padding that sizeHint added.
    painter.drawText(rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs, m_message);
}

} // namespace ks
