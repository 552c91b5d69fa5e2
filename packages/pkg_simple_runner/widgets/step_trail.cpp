/*
 * Draws a trail of step labels joined by chevrons, wrapping onto centred lines when the widget is
 * narrow. layoutFor is the one placement used by both heightForWidth and paintEvent, so the
 * measured lines and the drawn lines match. sizeHint asks for everything on one line, and
 * minimumSizeHint asks for one line at any width. setItems tells the accessibility layer how many
 * leading steps were kept and whether any were removed. The accessible name follows the window's
 * language.
 */
#include "pkg_simple_runner/widgets/step_trail.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/widgets/step_trail_accessible.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_icons/services/ks_icon_fonts.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace ks
{
namespace
{

// The toolkit's chevron_right of the Material icons.
constexpr char16_t kChevronRight = 0xE5CC;

} // namespace

StepTrail::StepTrail(QWidget* parent)
    : QWidget(parent)
{
    StepTrailAccessible::install();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    nameForScreenReaders();
}

void StepTrail::setItems(std::vector<BreadCrumbItem> items)
{
    if (items == m_items)
        return;
    // Example: old steps A, B, C and new A, B, D keep 2 and count as removed. Old A, B and new A,
    // B, C keep 2 with nothing removed.
    const auto [kept, unused] = std::mismatch(m_items.begin(), m_items.end(), items.begin(), items.end());
    const auto keptCount = static_cast<std::size_t>(kept - m_items.begin());
    const bool removed = keptCount < m_items.size();
    m_items = std::move(items);
    updateGeometry();
    update();
    StepTrailAccessible::stepsChanged(this, keptCount, removed);
}

void StepTrail::nameForScreenReaders()
{
    setAccessibleName(SimpleRunnerText::ofOrEnglish(this)->steps());
}

bool StepTrail::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); },
        [this] { nameForScreenReaders(); });
}

void StepTrail::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

std::vector<StepTrail::Piece> StepTrail::layoutFor(int width) const
{
    const QFontMetrics metrics = fontMetrics();
    // Each line is as tall as the taller of the text and the chevron, so the labels and chevrons
    // of one line share one band.
    const int lineHeight = std::max(metrics.height(), kChevronSize);
    // The pieces in order: label, chevron, label, ...
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            pieces.push_back({QRect(0, 0, kChevronSize, kChevronSize), -1});
        const int textWidth = metrics.horizontalAdvance(QString::fromStdString(m_items[i].label));
        pieces.push_back({QRect(0, 0, textWidth, metrics.height()), static_cast<int>(i)});
    }
    // Fill lines left to right, then centre each line.
    std::size_t lineStart = 0;
    int x = 0;
    int y = 0;
    auto finishLine = [&](std::size_t end) {
        // Here x is the line's used width. Shifting every piece on the line by half the leftover
        // centres it, and a line wider than the widget stays at the left edge.
        const int offset = std::max(0, (width - x) / 2);
        for (std::size_t j = lineStart; j < end; ++j) {
            QRect& rect = pieces[j].rect;
            rect.moveLeft(rect.left() + offset);
            rect.moveTop(y + (lineHeight - rect.height()) / 2);
        }
        lineStart = end;
        x = 0;
        y += lineHeight;
    };
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        const int pieceWidth = pieces[j].rect.width();
        // A piece starts a new line only when the current line already holds something, so a piece
        // wider than the widget is still placed, alone on its line.
        if (x > 0 && x + pieceWidth > width)
            finishLine(j);
        pieces[j].rect.moveLeft(x);
        x += pieceWidth;
    }
    if (lineStart < pieces.size())
        finishLine(pieces.size());
    return pieces;
}

int StepTrail::heightForWidth(int width) const
{
    if (m_items.empty())
        return 0;
    int bottom = 0;
    for (const Piece& piece : layoutFor(width))
        bottom = std::max(bottom, piece.rect.bottom() + 1);
    const int lineHeight = std::max(fontMetrics().height(), kChevronSize);
    return (bottom + lineHeight - 1) / lineHeight * lineHeight;
}

QSize StepTrail::sizeHint() const
{
    if (m_items.empty())
        return {0, 0};
    // All on one line.
    const QFontMetrics metrics = fontMetrics();
    // Example: three steps add two chevron widths to the sum of the three labels' advances.
    int width = static_cast<int>(m_items.size() - 1) * kChevronSize;
    for (const BreadCrumbItem& item : m_items)
        width += metrics.horizontalAdvance(QString::fromStdString(item.label));
    return {width, std::max(metrics.height(), kChevronSize)};
}

QSize StepTrail::minimumSizeHint() const
{
    return {0, m_items.empty() ? 0 : std::max(fontMetrics().height(), kChevronSize)};
}

void StepTrail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto chevronFont = KSIconFonts::font("MaterialIcons", kChevronSize);
    // Every label and chevron reads on the bar: in its own colour where that reads, else in the
    // nearest shade of it that does.
    const QColor ground = KSFocusMark::groundOf(this);
    const QColor trailColor = readableOn(m_color, ground, kTextContrast);
    for (const Piece& piece : layoutFor(width())) {
        if (piece.item < 0) {
            // Without the icon font, the chevrons are skipped and the labels still draw in their
            // places.
            if (!chevronFont)
                continue;
            painter.setFont(*chevronFont);
            painter.setPen(trailColor);
            painter.drawText(
                piece.rect, Qt::AlignCenter,
                QString(QChar(static_cast<char16_t>(KSIconFonts::fontCodePoint("MaterialIcons", kChevronRight)))));
            continue;
        }
        const BreadCrumbItem& item = m_items[static_cast<std::size_t>(piece.item)];
        painter.setFont(font());
        // A step with its own colour is drawn in the readable shade of that colour on the ground;
        // the other steps use the trail's colour.
        painter.setPen(item.color ? readableOn(QColor::fromRgba(*item.color), ground, kTextContrast) : trailColor);
        painter.drawText(piece.rect, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(item.label));
    }
}

} // namespace ks
