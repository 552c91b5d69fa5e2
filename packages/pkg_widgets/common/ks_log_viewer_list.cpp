#include "pkg_widgets/common/ks_log_viewer_list.h"

#include "pkg_widgets/common/ks_monospace_font.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ks
{

namespace
{

QString displayText(const std::string& text)
{
    QString result = QString::fromStdString(text);
    // A line feed inside a message starts a new line within the cell.
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return result;
}

QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

bool fitsOnOneLine(const QString& text, const QFontMetrics& metrics, int width)
{
    return !text.contains(QChar::LineSeparator) && metrics.horizontalAdvance(text) <= width;
}

// Lays `text` out in lines of `width` and returns the layout's height.
int wrappedHeight(QTextLayout& layout, int width)
{
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height));
}

int textHeight(const QString& text, const QFont& font, const QFontMetrics& metrics, int width)
{
    if (fitsOnOneLine(text, metrics, width))
        return metrics.height();
    QTextLayout layout(text, font);
    return std::max(wrappedHeight(layout, width), metrics.height());
}

void drawText(QPainter& painter,
              const QString& text,
              const QFont& font,
              const QFontMetrics& metrics,
              const QColor& color,
              const QRect& cell)
{
    painter.setFont(font);
    painter.setPen(color);
    if (fitsOnOneLine(text, metrics, cell.width())) {
        painter.drawText(QPointF(cell.left(), cell.top() + metrics.ascent()), text);
        return;
    }
    QTextLayout layout(text, font);
    wrappedHeight(layout, cell.width());
    layout.draw(&painter, cell.topLeft());
}

} // namespace

KSLogViewerList::KSLogViewerList(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows lie on whatever their owner paints behind them.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void KSLogViewerList::setPadding(const QMargins& padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    m_measuredWidth = -1;
    relayout();
}

void KSLogViewerList::setEntries(std::vector<KSLogInfo> entries)
{
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (KSLogInfo& entry : entries)
        rows.push_back(Row{std::move(entry), -1});
    if (m_measuredWidth == messageWidth() && !m_rows.empty() && !rows.empty()) {
        // Usually the same rows with some added at the end, and while busy some dropped at the
        // start: they keep their heights by position. Anything else is matched by id.
        std::size_t shift = 0;
        while (shift < m_rows.size() && m_rows[shift].entry.id() != rows.front().entry.id())
            ++shift;
        const std::size_t kept = m_rows.size() - shift;
        bool aligned = shift < m_rows.size() && kept <= rows.size();
        for (std::size_t i = 0; aligned && i < kept; ++i)
            aligned = m_rows[shift + i].entry.id() == rows[i].entry.id();
        if (aligned) {
            for (std::size_t i = 0; i < kept; ++i)
                rows[i].height = m_rows[shift + i].height;
        } else {
            std::unordered_map<std::string, int> known;
            known.reserve(m_rows.size());
            for (const Row& row : m_rows)
                known.emplace(row.entry.id(), row.height);
            for (Row& row : rows) {
                const auto found = known.find(row.entry.id());
                if (found != known.end())
                    row.height = found->second;
            }
        }
    }
    m_rows = std::move(rows);
    relayout();
}

int KSLogViewerList::messageWidth() const
{
    const int available = viewport()->width() - m_padding.left() - m_padding.right();
    // Never narrower than a few characters, so a tiny view does not stack a message letter by letter.
    return std::max(available - kReservedWidth, 40);
}

QRect KSLogViewerList::rowRect(int row) const
{
    const auto index = static_cast<std::size_t>(row);
    return QRect(m_padding.left(), m_padding.top() + m_tops.at(index),
                 viewport()->width() - m_padding.left() - m_padding.right(), m_tops.at(index + 1) - m_tops.at(index));
}

int KSLogViewerList::contentHeight() const
{
    return m_padding.top() + m_tops.back() + m_padding.bottom();
}

QColor KSLogViewerList::timeColor()
{
    return QColor::fromRgba(0xFFDC3545);
}

QColor KSLogViewerList::messageColor(ErrorSeverity severity)
{
    // By the severity's position: error, warning, info.
    switch (severity) {
    case ErrorSeverity::error:
        return QColor::fromRgba(0xFFDC3545);
    case ErrorSeverity::warning:
        return QColor::fromRgba(0xFFFFC107);
    case ErrorSeverity::info:
        return QColor::fromRgba(0xFF2196F3);
    }
    return QColor::fromRgba(0xFF2196F3);
}

QFont KSLogViewerList::timeFont() const
{
    QFont font = KSMonospaceFont::font(this->font());
    font.setPixelSize(kFontSize);
    font.setWeight(QFont::Normal);
    return font;
}

QFont KSLogViewerList::messageFont(bool bold) const
{
    QFont font = timeFont();
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

const KSLogViewerList::Fonts& KSLogViewerList::fonts() const
{
    if (!m_fonts)
        m_fonts.emplace(timeFont(), messageFont(false), messageFont(true));
    return *m_fonts;
}

int KSLogViewerList::measure(const KSLogInfo& entry, int width) const
{
    const Fonts& f = fonts();
    const int time = textHeight(QString::fromStdString(entry.time()), f.time, f.timeMetrics, kTimeWidth);
    const QFont& font = entry.bold() ? f.bold : f.normal;
    const QFontMetrics& metrics = entry.bold() ? f.boldMetrics : f.normalMetrics;
    return std::max(time, textHeight(displayText(entry.message()), font, metrics, width));
}

void KSLogViewerList::relayout()
{
    const int width = messageWidth();
    // Hidden, the view does not know its width yet: rows are measured once it is shown.
    const bool measuring = isVisible();
    if (measuring && width != m_measuredWidth) {
        for (Row& row : m_rows)
            row.height = -1;
        m_measuredWidth = width;
    }
    m_layoutPending = !measuring;
    m_tops.assign(m_rows.size() + 1, 0);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (measuring && m_rows[i].height < 0)
            m_rows[i].height = measure(m_rows[i].entry, width);
        m_tops[i + 1] = m_tops[i] + std::max(m_rows[i].height, 0);
    }
    QScrollBar* bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(page);
    bar->setSingleStep(fonts().timeMetrics.height() * 3);
    bar->setRange(0, std::max(0, contentHeight() - page));
    viewport()->update();
}

void KSLogViewerList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    const QRect exposed = event->rect();
    // Rows are found on the content, which starts below the top padding.
    const int from = exposed.top() + offset - m_padding.top();
    const int to = exposed.bottom() + offset - m_padding.top();
    auto first = std::upper_bound(m_tops.begin(), m_tops.end() - 1, from);
    std::size_t row = first == m_tops.begin() ? 0 : static_cast<std::size_t>(first - m_tops.begin() - 1);
    const Fonts& f = fonts();
    const int messageLeft = m_padding.left() + kTimeWidth;
    const int width = messageWidth();
    for (; row < m_rows.size() && m_tops[row] <= to; ++row) {
        const Row& item = m_rows[row];
        const int top = m_padding.top() + m_tops[row] - offset;
        drawText(painter, QString::fromStdString(item.entry.time()), f.time, f.timeMetrics, timeColor(),
                 QRect(m_padding.left(), top, kTimeWidth, item.height));
        const bool bold = item.entry.bold();
        drawText(painter, displayText(item.entry.message()), bold ? f.bold : f.normal,
                 bold ? f.boldMetrics : f.normalMetrics, messageColor(item.entry.severity()),
                 QRect(messageLeft, top, width, item.height));
    }
}

void KSLogViewerList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void KSLogViewerList::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_layoutPending)
        relayout();
}

void KSLogViewerList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_fonts.reset();
        m_measuredWidth = -1;
        relayout();
    }
}

void KSLogViewerList::scrollContentsBy(int, int)
{
    viewport()->update();
}

} // namespace ks
