/*
 * Shows plain text in one of three modes chosen from its options: fading out at the right, ending
 * in "…", or wrapping. Fade wins over elide, and either one turns wrapping off. The constructor
 * sets format, wrapping, alignment and size policy from those options. sizeHint, minimumSizeHint
 * and heightForWidth each cap the height at maxLines through linesHeight. paintEvent leaves
 * drawing to QLabel unless a one-line mode's text is wider than the contents rect.
 */
#include "pkg_widgets/common/ks_text.h"

#include "pkg_widgets/extensions/text_style_extension.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace ks
{

KSText::KSText(const QString& data, Options options, QWidget* parent)
    : QLabel(parent)
    , m_options(std::move(options))
{
    setTextFormat(Qt::PlainText);
    setText(data);
    // softWraps is false whenever fade or elide is on, so the one-line modes never wrap.
    setWordWrap(softWraps());
    if (fades() || m_options.maxLines)
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (fades() || elides())
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyTextStyle(this, m_options.style);
}

void KSText::setTextStyle(std::optional<TextStyle> style)
{
    m_options.style = std::move(style);
    applyTextStyle(this, m_options.style);
    // A new style can change the font, and so every size hint.
    updateGeometry();
}

bool KSText::softWraps() const
{
    return !fades() && !elides() && m_options.softWrap.value_or(true);
}

int KSText::linesHeight(int lines) const
{
    const QMargins margins = contentsMargins();
    // Example: 2 lines at a line spacing of 16 with no contents margins and margin() 0 give 32.
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

QSize KSText::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (softWraps() && !text().isEmpty()) {
        // Like the toolkit's text: as wide as its longest line (up to 80 average characters) and
        // wrapped only where it is given less. QLabel's own guess makes a short text squarer,
        // which broke a two-word button label onto two lines.
        const QFontMetrics metrics = fontMetrics();
        int natural = 0;
        for (const QString& line : text().split('\n'))
            natural = std::max(natural, metrics.horizontalAdvance(line));
        const QMargins margins = contentsMargins();
        const int extra = margins.left() + margins.right() + 2 * margin();
        // Capped at 80 average characters, e.g. 560 px at an average width of 7. The extra pixel
        // keeps a line that fills exactly its measured width from wrapping.
        const int width = std::min(natural + 1, metrics.averageCharWidth() * 80) + extra;
        if (width > hint.width()) {
            hint.setWidth(width);
            // The height at the wider width, already capped at maxLines by the override below.
            hint.setHeight(heightForWidth(width));
        }
    }
    if (m_options.maxLines)
        hint.setHeight(std::min(hint.height(), linesHeight(*m_options.maxLines)));
    return hint;
}

QSize KSText::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    // A fading or eliding text may be narrower than its content: that is what the fade and the
    // "…" are for.
    if (fades())
        hint.setWidth(0);
    else if (elides())
        hint.setWidth(std::min(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("…"))));
    if (m_options.maxLines)
        hint.setHeight(std::min(hint.height(), linesHeight(*m_options.maxLines)));
    return hint;
}

int KSText::heightForWidth(int width) const
{
    const int height = QLabel::heightForWidth(width);
    // A negative height means none depends on the width; it is passed on without a cap.
    if (m_options.maxLines && height >= 0)
        return std::min(height, linesHeight(*m_options.maxLines));
    return height;
}

void KSText::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Text that fits, or a wrapping label, is drawn by QLabel as usual.
    if ((!fades() && !elides()) || textWidth <= area.width()) {
        QLabel::paintEvent(event);
        return;
    }
    if (elides()) {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        // Keeps the label's vertical alignment but forces left alignment and a single line.
        painter.drawText(area, (alignment() & Qt::AlignVertical_Mask) | Qt::AlignLeft | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
        return;
    }
    // Draw the text on a layer, then let its right end run out to transparent.
    QPixmap layer(size() * devicePixelRatioF());
    layer.setDevicePixelRatio(devicePixelRatioF());
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
        // A third of the area or two line heights, whichever is less: width 90 and height 16 give
        // min(30, 32) = 30.
        const int fadeWidth = std::min(area.width() / 3, 2 * fontMetrics().height());
        QLinearGradient gradient(area.right() - fadeWidth, 0, area.right(), 0);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::transparent);
        // DestinationIn multiplies the layer's alpha by the gradient's: black keeps the text,
        // transparent clears it.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // QRect::right() is inclusive, so the extra pixel covers the last column.
        painter.fillRect(QRect(area.right() - fadeWidth, 0, fadeWidth + 1, height()), gradient);
    }
    QPainter(this).drawPixmap(0, 0, layer);
}

} // namespace ks
