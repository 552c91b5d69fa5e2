#include "pkg_widgets/common/ks_log_viewer_list.h"

#include "pkg_widgets/common/ks_log_viewer_accessible.h"

#include "pkg_widgets/common/ks_monospace_font.h"

#include "pkg_core/exceptions/range_error.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace ks
{

namespace
{

// Laid-out rows kept beyond those around the view are dropped once there are more than this.
constexpr std::size_t kKeptLayouts = 256;

// The current line's outline: 2 wide, round the row, 2 clear of its cells at the sides. Rows lie
// edge to edge, so above and below it takes the outermost pixels of the rows next to it, which
// their text, drawn over it, does not reach but for a descender.
constexpr int kMarkWidth = 2;
constexpr int kMarkGap = 2;

std::size_t lowBit(std::size_t i)
{
    return i & (~i + 1);
}

QString displayText(std::string_view text)
{
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // A line feed inside a message starts a new line within the cell.
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return result;
}

// Lays `layout` out in lines of `width`, each at least `lineHeight` apart, and returns its height.
int layOut(QTextLayout& layout, int width, int lineHeight)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    int height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += std::max(lineHeight, static_cast<int>(std::ceil(line.height())));
    }
    layout.endLayout();
    return std::max(height, lineHeight);
}

// The height of one line of `font` as a layout sets it.
int lineHeightOf(const QFont& font)
{
    QTextLayout sample(QStringLiteral("0"), font);
    return layOut(sample, 1000, 1);
}

} // namespace

struct KSLogViewerList::RowLayout
{
    QTextLayout time;
    QTextLayout message;
};

// --- Heights ---------------------------------------------------------------------------------

void KSLogViewerList::Heights::clear()
{
    m_heights.clear();
    m_tree.assign(1, 0);
}

void KSLogViewerList::Heights::append(int height, bool measured)
{
    m_heights.push_back(measured ? height : -height);
    const std::size_t i = m_heights.size();
    // The new node covers (i - lowbit(i), i]: this row and the nodes that tile the rest.
    std::int64_t node = height;
    for (std::size_t j = i - 1; j > i - lowBit(i); j -= lowBit(j))
        node += m_tree[j];
    m_tree.push_back(node);
}

void KSLogViewerList::Heights::assign(std::vector<int> estimates)
{
    m_tree.assign(estimates.size() + 1, 0);
    for (std::size_t i = 1; i <= estimates.size(); ++i) {
        m_tree[i] += estimates[i - 1];
        const std::size_t parent = i + lowBit(i);
        if (parent <= estimates.size())
            m_tree[parent] += m_tree[i];
        estimates[i - 1] = -estimates[i - 1];
    }
    m_heights = std::move(estimates);
}

void KSLogViewerList::Heights::setMeasured(std::size_t row, int height)
{
    const std::int64_t delta = height - this->height(row);
    m_heights[row] = height;
    if (delta == 0)
        return;
    for (std::size_t i = row + 1; i < m_tree.size(); i += lowBit(i))
        m_tree[i] += delta;
}

int KSLogViewerList::Heights::height(std::size_t row) const
{
    return std::abs(m_heights[row]);
}

std::int64_t KSLogViewerList::Heights::sumBefore(std::size_t row) const
{
    std::int64_t sum = 0;
    for (std::size_t i = row; i > 0; i -= lowBit(i))
        sum += m_tree[i];
    return sum;
}

std::size_t KSLogViewerList::Heights::rowAt(std::int64_t y) const
{
    const std::size_t count = m_heights.size();
    std::size_t step = 1;
    while (step * 2 <= count)
        step *= 2;
    // The most rows whose heights add up to y or less: the row after them holds y.
    std::size_t rows = 0;
    for (; step > 0; step /= 2) {
        if (rows + step <= count && m_tree[rows + step] <= y) {
            rows += step;
            y -= m_tree[rows];
        }
    }
    return rows;
}

// --- Fonts -----------------------------------------------------------------------------------

KSLogViewerList::Fonts::Fonts(const QFont& timeFont, const QFont& normalFont, const QFont& boldFont)
    : time(timeFont)
    , normal(normalFont)
    , bold(boldFont)
    , timeMetrics(timeFont)
    , normalMetrics(normalFont)
    , boldMetrics(boldFont)
    , normalAdvance(QFontMetricsF(normalFont).horizontalAdvance(QLatin1Char('0')))
    , boldAdvance(QFontMetricsF(boldFont).horizontalAdvance(QLatin1Char('0')))
    , timeLine(lineHeightOf(timeFont))
    , normalLine(lineHeightOf(normalFont))
    , boldLine(lineHeightOf(boldFont))
{ }

// --- The list --------------------------------------------------------------------------------

KSLogViewerList::KSLogViewerList(const KSLogViewerStore& store, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_store(&store)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows lie on whatever their owner paints behind them.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    KSLogViewerListAccessible::install();
    sync();
}

KSLogViewerList::~KSLogViewerList() = default;

void KSLogViewerList::setPadding(const QMargins& padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    layoutView(Anchor::top, true);
}

void KSLogViewerList::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    KSAccessible::busyChanged(this);
}

void KSLogViewerList::setLimit(double limit)
{
    if (std::isnan(limit) || limit < 0) {
        std::ostringstream value;
        value << limit;
        throw RangeError("The number of entries shown must not be negative: " + value.str());
    }
    m_limit = limit;
    const std::size_t first = firstShown();
    if (first == m_first)
        return;
    const std::optional<std::int64_t> offset = currentOffsetInView();
    m_first = first;
    const bool taken = m_current && *m_current < m_first;
    if (taken)
        m_current = lineFrom(static_cast<std::int64_t>(m_first), 1);
    layoutView(Anchor::top, true);
    // What the user reads stays where it is: the rows come and go around it.
    if (offset && !taken)
        keepCurrentAt(*offset, false);
    windowMaybeChanged();
}

std::size_t KSLogViewerList::firstShown() const
{
    if (m_limit >= static_cast<double>(m_count))
        return 0;
    return m_count - static_cast<std::size_t>(std::trunc(m_limit));
}

void KSLogViewerList::sync(bool cleared)
{
    const std::size_t size = m_store->size();
    bool inView = false;
    if (cleared || size < m_count) {
        m_heights.clear();
        m_layouts.clear();
        m_count = 0;
        m_first = 0;
        // The lines are others now: a following line waits for the first of them.
        m_current.reset();
        m_told.reset();
        m_window = {-2, -2, -2};
        inView = true;
    }
    if (size == m_count && !inView)
        return;
    const std::optional<std::int64_t> offset = m_following ? std::nullopt : currentOffsetInView();
    const int width = m_measuredWidth >= 0 ? m_measuredWidth : messageWidth();
    for (std::size_t index = m_count; index < size; ++index)
        m_heights.append(estimate(index, width), false);
    const std::size_t added = m_count;
    m_count = size;
    const std::size_t first = firstShown();
    const bool reordered = cleared || first != m_first;
    // New rows at the end change what is shown only when they reach into the view, or when older
    // rows make way for them.
    inView = inView || first != m_first
        || topOf(added) < verticalScrollBar()->value() - m_padding.top() + viewport()->height();
    m_first = first;
    const std::optional<std::size_t> before = m_current;
    const bool taken = m_current && *m_current < m_first;
    if (taken)
        m_current = lineFrom(static_cast<std::int64_t>(m_first), 1);
    if (m_following && m_count > m_first)
        m_current = lineFrom(static_cast<std::int64_t>(m_count) - 1, -1);
    layoutView(Anchor::top, inView || (hasFocus() && m_current != before));
    if (offset && reordered && !taken && m_current)
        keepCurrentAt(*offset, false);
    windowMaybeChanged();
}

void KSLogViewerList::setRelocator(std::function<void(int value)> relocate)
{
    m_relocate = std::move(relocate);
}

KSLogInfo KSLogViewerList::entry(int row) const
{
    return m_store->entry(m_first + static_cast<std::size_t>(row));
}

int KSLogViewerList::messageWidth() const
{
    const int available = viewport()->width() - m_padding.left() - m_padding.right();
    // Never narrower than a few characters, so a tiny view does not stack a message letter by letter.
    return std::max(available - kReservedWidth, 40);
}

QRect KSLogViewerList::rowRect(int row) const
{
    const std::size_t index = m_first + static_cast<std::size_t>(row);
    if (row < 0 || index >= m_count)
        return {};
    return QRect(m_padding.left(), m_padding.top() + static_cast<int>(topOf(index)),
                 viewport()->width() - m_padding.left() - m_padding.right(), m_heights.height(index));
}

int KSLogViewerList::rowAt(int y) const
{
    if (m_count == m_first)
        return -1;
    return static_cast<int>(indexAt(y - m_padding.top()) - m_first);
}

int KSLogViewerList::contentHeight() const
{
    const std::int64_t rows = m_heights.sumBefore(m_count) - base();
    const std::int64_t total = m_padding.top() + rows + m_padding.bottom();
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

std::size_t KSLogViewerList::indexAt(std::int64_t y) const
{
    if (m_count == m_first)
        return m_first;
    const std::size_t index = m_heights.rowAt(base() + std::max<std::int64_t>(y, 0));
    return std::clamp(index, m_first, m_count - 1);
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

const KSLogViewerList::Colours& KSLogViewerList::coloursOn(const QColor& ground)
{
    // Each colour reads on the ground the list lies on: as it is where it does, else the nearest
    // shade of it that does (an amber warning on a light grey turns a darker amber). Worked out
    // again only when the ground changes.
    if (m_colours.ground != ground) {
        m_colours.ground = ground;
        m_colours.time = readableOn(timeColor(), ground, kTextContrast);
        for (ErrorSeverity severity : {ErrorSeverity::error, ErrorSeverity::warning, ErrorSeverity::info})
            m_colours.messages.at(static_cast<std::size_t>(severity))
                = readableOn(messageColor(severity), ground, kTextContrast);
        // The current line's outline must stand out from the ground it lies on and from the text
        // it runs round, whatever its kind.
        const auto leastContrast = [&](const QColor& mark) {
            double least = std::min(contrastRatio(mark, ground), contrastRatio(mark, m_colours.time));
            for (const QColor& message : m_colours.messages)
                least = std::min(least, contrastRatio(mark, message));
            return least;
        };
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        m_colours.mark = leastContrast(black) >= leastContrast(white) ? black : white;
    }
    return m_colours;
}

QColor KSLogViewerList::currentMarkColor()
{
    return coloursOn(KSFocusMark::groundOf(this)).mark;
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

int KSLogViewerList::estimate(std::size_t index, int width) const
{
    // The fonts are monospace: a message takes about its length in characters over the
    // characters per line, for each of its own lines. Multi-byte characters count a little long.
    const Fonts& f = fonts();
    const KSLogViewerStore::Line line = m_store->line(index);
    const qreal advance = line.bold ? f.boldAdvance : f.normalAdvance;
    const int lineHeight = line.bold ? f.boldLine : f.normalLine;
    const qreal room = std::max(width, 1);
    std::int64_t lines = 0;
    std::string_view rest = line.message;
    while (true) {
        const std::size_t end = rest.find('\n');
        const std::size_t length = std::min(end, rest.size());
        lines += std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(length * advance / room)));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    const std::int64_t height = std::max<std::int64_t>(lines * lineHeight, f.timeLine);
    return static_cast<int>(std::min<std::int64_t>(height, std::numeric_limits<int>::max() / 4));
}

const KSLogViewerList::RowLayout& KSLogViewerList::layoutOf(std::size_t index)
{
    const auto found = m_layouts.find(index);
    if (found != m_layouts.end())
        return *found->second;
    const Fonts& f = fonts();
    const KSLogViewerStore::Line line = m_store->line(index);
    auto row = std::make_unique<RowLayout>();
    row->time.setText(QString::fromUtf8(line.time.data(), static_cast<qsizetype>(line.time.size())));
    row->time.setFont(f.time);
    const int timeHeight = layOut(row->time, kTimeWidth, f.timeLine);
    row->message.setText(displayText(line.message));
    row->message.setFont(line.bold ? f.bold : f.normal);
    const int messageHeight = layOut(row->message, m_measuredWidth, line.bold ? f.boldLine : f.normalLine);
    m_heights.setMeasured(index, std::max(timeHeight, messageHeight));
    return *m_layouts.emplace(index, std::move(row)).first->second;
}

void KSLogViewerList::measureAll(int width)
{
    m_layouts.clear();
    m_measuredWidth = width;
    std::vector<int> estimates(m_count);
    for (std::size_t index = 0; index < m_count; ++index)
        estimates[index] = estimate(index, width);
    m_heights.assign(std::move(estimates));
}

void KSLogViewerList::measureDown(std::size_t from, std::int64_t bottom)
{
    std::int64_t y = topOf(from);
    for (std::size_t index = from; index < m_count && y < bottom; ++index) {
        layoutOf(index);
        y += m_heights.height(index);
    }
}

void KSLogViewerList::measureUp(std::int64_t height)
{
    std::int64_t covered = 0;
    for (std::size_t index = m_count; index > m_first && covered < height;) {
        --index;
        layoutOf(index);
        covered += m_heights.height(index);
    }
}

void KSLogViewerList::updateRange()
{
    QScrollBar* bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(page);
    bar->setSingleStep(fonts().timeLine * 3);
    bar->setRange(0, std::max(0, contentHeight() - page));
}

void KSLogViewerList::relocate(int value)
{
    if (value == verticalScrollBar()->value())
        return;
    if (m_relocate)
        m_relocate(value);
    else
        verticalScrollBar()->setValue(value);
}

void KSLogViewerList::layoutView(Anchor anchor, bool repaint)
{
    // Moving the scroll bar from here calls back through scrollContentsBy.
    if (m_inLayout)
        return;
    QScopedValueRollback guard(m_inLayout, true);
    const int width = messageWidth();
    // Hidden, the view does not know its width yet: rows are laid out once it is shown.
    if (!isVisible()) {
        updateRange();
        return;
    }
    if (width != m_measuredWidth) {
        measureAll(width);
        repaint = true;
    }
    QScrollBar* bar = verticalScrollBar();
    const int page = viewport()->height();
    if (anchor == Anchor::end && m_count > m_first) {
        measureUp(2 * static_cast<std::int64_t>(page));
        updateRange();
        relocate(bar->maximum());
    }
    // The rows in view and a page below; what the view shows moves only if the end came closer.
    for (int pass = 0; pass < 3; ++pass) {
        const int value = bar->value();
        const std::int64_t top = value - m_padding.top();
        if (m_count > m_first)
            measureDown(indexAt(top), top + 2 * static_cast<std::int64_t>(page));
        updateRange();
        if (bar->value() == value)
            break;
        repaint = true;
    }
    if (m_layouts.size() > kKeptLayouts && m_count > m_first) {
        const std::int64_t top = bar->value() - m_padding.top();
        dropFarLayouts(indexAt(top - page), indexAt(top + 3 * static_cast<std::int64_t>(page)));
    }
    if (repaint)
        viewport()->update();
}

void KSLogViewerList::dropFarLayouts(std::size_t first, std::size_t last)
{
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        if (it->first < first || it->first > last)
            it = m_layouts.erase(it);
        else
            ++it;
    }
}

void KSLogViewerList::paintEvent(QPaintEvent* event)
{
    if (messageWidth() != m_measuredWidth)
        layoutView(Anchor::top, true);
    if (m_count == m_first)
        return;
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    const QRect exposed = event->rect();
    // Rows are found on the content, which starts below the top padding.
    const std::int64_t from = exposed.top() + offset - m_padding.top();
    const std::int64_t to = exposed.bottom() + offset - m_padding.top();
    std::size_t index = indexAt(from);
    std::int64_t y = topOf(index);
    const QPointF timeAt(m_padding.left(), 0);
    const QPointF messageAt(m_padding.left() + kTimeWidth, 0);
    const Colours& colours = coloursOn(KSFocusMark::groundOf(this));
    // Under the text, which keeps every pixel of its own where the two meet.
    if (const QRect mark = currentMarkRect(); !mark.isEmpty() && exposed.intersects(mark)) {
        const QRect inner = mark.adjusted(kMarkWidth, kMarkWidth, -kMarkWidth, -kMarkWidth);
        painter.fillRect(QRect(mark.left(), mark.top(), mark.width(), kMarkWidth), colours.mark);
        painter.fillRect(QRect(mark.left(), inner.bottom() + 1, mark.width(), kMarkWidth), colours.mark);
        painter.fillRect(QRect(mark.left(), inner.top(), kMarkWidth, inner.height()), colours.mark);
        painter.fillRect(QRect(inner.right() + 1, inner.top(), kMarkWidth, inner.height()), colours.mark);
    }
    for (; index < m_count && y <= to; ++index) {
        const RowLayout& row = layoutOf(index);
        const QPointF top(0, static_cast<qreal>(m_padding.top() + y - offset));
        painter.setPen(colours.time);
        row.time.draw(&painter, timeAt + top);
        painter.setPen(colours.messages.at(static_cast<std::size_t>(m_store->line(index).severity)));
        row.message.draw(&painter, messageAt + top);
        y += m_heights.height(index);
    }
}

void KSLogViewerList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->maximum() > 0 && bar->value() >= bar->maximum();
    if (atEnd || m_inLayout || m_measuredWidth < 0 || messageWidth() == m_measuredWidth || !isVisible()
        || m_count == m_first) {
        layoutView(atEnd ? Anchor::end : Anchor::top, true);
        windowMaybeChanged();
        return;
    }
    // Rows change height with the width: the row at the top of the view stays there.
    const std::int64_t top = bar->value() - m_padding.top();
    const std::size_t anchor = indexAt(top);
    {
        QScopedValueRollback guard(m_inLayout, true);
        measureAll(messageWidth());
        updateRange();
        if (top > 0)
            relocate(m_padding.top() + static_cast<int>(topOf(anchor)));
    }
    layoutView(Anchor::top, true);
    windowMaybeChanged();
}

void KSLogViewerList::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    layoutView(Anchor::top, true);
    windowMaybeChanged();
}

void KSLogViewerList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_fonts.reset();
        m_measuredWidth = -1;
        layoutView(Anchor::top, true);
        windowMaybeChanged();
    }
}

void KSLogViewerList::scrollContentsBy(int, int)
{
    const QScrollBar* bar = verticalScrollBar();
    // A view taken to the end stays there as the rows near the end are measured.
    layoutView(bar->maximum() > 0 && bar->value() >= bar->maximum() ? Anchor::end : Anchor::top, true);
    windowMaybeChanged();
}

// --- The current line ------------------------------------------------------------------------

int KSLogViewerList::currentRow() const
{
    return m_current ? static_cast<int>(*m_current - m_first) : -1;
}

bool KSLogViewerList::isSeparatorAt(std::size_t index) const
{
    return m_store->line(index).message == ".";
}

bool KSLogViewerList::isSeparator(int row) const
{
    return row >= 0 && row < rowCount() && isSeparatorAt(m_first + static_cast<std::size_t>(row));
}

std::optional<std::size_t> KSLogViewerList::lineFrom(std::int64_t index, int step) const
{
    for (; index >= static_cast<std::int64_t>(m_first) && index < static_cast<std::int64_t>(m_count); index += step) {
        if (!isSeparatorAt(static_cast<std::size_t>(index)))
            return static_cast<std::size_t>(index);
    }
    return std::nullopt;
}

void KSLogViewerList::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const std::int64_t index = static_cast<std::int64_t>(m_first) + row;
    std::optional<std::size_t> line = lineFrom(index, 1);
    moveTo(line ? line : lineFrom(index, -1), false);
}

void KSLogViewerList::followNewest()
{
    m_following = true;
    moveTo(lineFrom(static_cast<std::int64_t>(m_count) - 1, -1), true);
}

void KSLogViewerList::moveTo(std::optional<std::size_t> index, bool following)
{
    if (!index)
        return;
    m_current = index;
    m_following = following;
    showCurrent();
    viewport()->update();
    windowMaybeChanged();
    tellCurrent();
}

void KSLogViewerList::tellCurrent()
{
    if (!hasFocus() || !m_current || m_told == m_current)
        return;
    m_told = m_current;
    KSLogViewerListAccessible::focusMoved(this);
}

std::pair<int, int> KSLogViewerList::rowsInView() const
{
    if (!isVisible() || m_count == m_first)
        return {0, -1};
    const int value = verticalScrollBar()->value();
    const int first = rowAt(value);
    const int last = rowAt(value + std::max(viewport()->height(), 1) - 1);
    // Below the last row the view may show nothing but the padding.
    if (rowRect(first).bottom() < value || rowRect(first).top() >= value + viewport()->height())
        return {0, -1};
    return {first, last};
}

std::optional<std::size_t> KSLogViewerList::firstLineInView() const
{
    const auto [first, last] = rowsInView();
    if (first > last)
        return lineFrom(static_cast<std::int64_t>(m_first), 1);
    // The first row that shows whole, unless only a part of one shows.
    int row = first;
    if (rowRect(row).top() < verticalScrollBar()->value() && row < last)
        ++row;
    const std::int64_t index = static_cast<std::int64_t>(m_first) + row;
    const std::optional<std::size_t> line = lineFrom(index, 1);
    return line ? line : lineFrom(index, -1);
}

std::optional<std::int64_t> KSLogViewerList::currentOffsetInView() const
{
    if (!m_current || *m_current < m_first || *m_current >= m_count || !isVisible())
        return std::nullopt;
    const std::int64_t top = m_padding.top() + topOf(*m_current) - verticalScrollBar()->value();
    if (top + m_heights.height(*m_current) <= 0 || top >= viewport()->height())
        return std::nullopt;
    return top;
}

void KSLogViewerList::keepCurrentAt(std::int64_t offset, bool byUser)
{
    if (!m_current)
        return;
    const std::int64_t value = m_padding.top() + topOf(*m_current) - offset;
    const int clamped = static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
    if (byUser)
        verticalScrollBar()->setValue(clamped);
    else
        relocate(clamped);
}

void KSLogViewerList::showCurrent()
{
    if (!m_current || !isVisible())
        return;
    QScrollBar* bar = verticalScrollBar();
    // Measuring the rows that come into view can move the line; a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        layoutOf(*m_current);
        const QRect row = rowRect(currentRow());
        const int top = *m_current == m_first ? 0 : row.top() - kMarkWidth;
        const int bottom = *m_current + 1 == m_count ? contentHeight() - 1 : row.bottom() + kMarkWidth;
        const int page = viewport()->height();
        const int value = bar->value();
        if (top < value)
            bar->setValue(top);
        else if (bottom > value + page - 1)
            bar->setValue(std::min(top, bottom - page + 1));
        if (bar->value() == value)
            break;
    }
}

QRect KSLogViewerList::currentMarkRect() const
{
    if (!m_current || !hasFocus() || *m_current < m_first || *m_current >= m_count)
        return {};
    const QRect row = rowRect(currentRow()).translated(0, -verticalScrollBar()->value());
    return row.adjusted(-kMarkGap - kMarkWidth, -kMarkWidth, kMarkGap + kMarkWidth, kMarkWidth);
}

void KSLogViewerList::step(int direction, bool page, bool tell)
{
    if (!m_current) {
        moveTo(firstLineInView(), false);
        return;
    }
    const std::int64_t from = static_cast<std::int64_t>(*m_current);
    const auto beyond = [direction, from](std::optional<std::size_t> line) {
        return line && (static_cast<std::int64_t>(*line) - from) * direction > 0;
    };
    std::optional<std::size_t> to = lineFrom(from + direction, direction);
    const std::optional<std::int64_t> offset = currentOffsetInView();
    if (page && to) {
        // The line a page away, and the view a page along with it.
        const std::int64_t y = topOf(*m_current) + direction * static_cast<std::int64_t>(viewport()->height());
        const std::int64_t target = static_cast<std::int64_t>(indexAt(y));
        if (const std::optional<std::size_t> paged = lineFrom(target, direction); beyond(paged))
            to = paged;
        else if (const std::optional<std::size_t> before = lineFrom(target, -direction); beyond(before))
            to = before;
    }
    if (!to)
        return;
    m_current = to;
    m_following = false;
    if (page && offset)
        keepCurrentAt(*offset, true);
    showCurrent();
    viewport()->update();
    windowMaybeChanged();
    if (tell)
        tellCurrent();
}

void KSLogViewerList::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !control) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (control) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        // A key held down moves the line at the keyboard's pace; a reader hears where it stopped,
        // when the key comes up, rather than being cut off line after line.
        step(event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp ? -1 : 1,
             event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown, !event->isAutoRepeat());
        break;
    case Qt::Key_Home:
        moveTo(lineFrom(static_cast<std::int64_t>(m_first), 1), false);
        break;
    case Qt::Key_End:
        followNewest();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void KSLogViewerList::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        tellCurrent();
    QAbstractScrollArea::keyReleaseEvent(event);
}

void KSLogViewerList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int y = static_cast<int>(event->position().y()) + verticalScrollBar()->value();
        const int row = rowAt(y);
        const QRect rect = rowRect(row);
        if (row >= 0 && y >= rect.top() && y <= rect.bottom() && !isSeparator(row))
            moveTo(m_first + static_cast<std::size_t>(row), false);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void KSLogViewerList::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Reached by the keyboard with no line to read yet: the newest, as it comes.
    if (!m_current && event->reason() != Qt::MouseFocusReason) {
        m_following = true;
        m_current = lineFrom(static_cast<std::int64_t>(m_count) - 1, -1);
        showCurrent();
        windowMaybeChanged();
    }
    m_told.reset();
    viewport()->update();
    // Qt tells readers of the list taking the focus once this returns; the line comes after it.
    QMetaObject::invokeMethod(
        this, [this] { tellCurrent(); }, Qt::QueuedConnection);
}

void KSLogViewerList::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void KSLogViewerList::windowMaybeChanged()
{
    const auto [first, last] = rowsInView();
    const std::array<std::int64_t, 3> window{
        first <= last ? static_cast<std::int64_t>(m_first) + first : -1,
        first <= last ? static_cast<std::int64_t>(m_first) + last : -1,
        m_current ? static_cast<std::int64_t>(*m_current) : -1,
    };
    if (window == m_window)
        return;
    m_window = window;
    KSLogViewerListAccessible::rowsChanged(this);
}

} // namespace ks
