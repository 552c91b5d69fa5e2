#include "pkg_simple_runner/widgets/worker_progress.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/widgets/worker_progress_accessible.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_widgets/animations/ks_processing_animation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ks
{
namespace
{

// Shows or hides a part only when that changes: a change lays the card out anew.
bool changeVisible(QWidget* part, bool visible)
{
    if (part->isHidden() != visible)
        return false;
    part->setVisible(visible);
    return true;
}

// The texts take the column's width whatever they hold: a new text is then drawn in place, without
// laying the card and the page out again for every message.
constexpr int kTextWidth
    = WorkerProgress::kWidth - 2 * WorkerProgress::kPadding - KSProcessingAnimation::kSize - WorkerProgress::kGap;

QLabel* centredText(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(kTextWidth);
    return label;
}

void changeText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

// A name that does not fit loses its middle, so that its start and its end stay in view. Most names
// fit by far: the widths of their characters tell so without laying the text out.
QString fitted(const QLabel* label, const std::string& name)
{
    const QString text = QString::fromStdString(name);
    const QFontMetrics metrics = label->fontMetrics();
    int width = 0;
    for (const QChar c : text)
        width += metrics.horizontalAdvance(c);
    if (width < kTextWidth * 3 / 4)
        return text;
    return metrics.elidedText(text, Qt::ElideMiddle, kTextWidth);
}

} // namespace

WorkerProgress::WorkerProgress(QWidget* parent)
    : QWidget(parent)
{
    WorkerProgressAccessible::install();
    setFixedWidth(kWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(kGap);
    row->addWidget(new KSProcessingAnimation(this), 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_message = centredText(this);
    m_message->setContentsMargins(0, 0, 0, 10);
    column->addWidget(m_message);
    m_secondaryCounter = centredText(this);
    m_secondaryCounter->setContentsMargins(0, 0, 0, 10);
    column->addWidget(m_secondaryCounter);
    m_secondaryBar = new ProgressLine(QColor::fromRgba(kSecondaryColor), this);
    column->addWidget(m_secondaryBar, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_mainBar = new ProgressLine(QColor::fromRgba(kMainColor), this);
    column->addWidget(m_mainBar, 0, Qt::AlignHCenter);
    m_mainCounter = centredText(this);
    m_mainCounter->setContentsMargins(0, 10, 0, 0);
    column->addWidget(m_mainCounter);
    row->addLayout(column, 1);
    row->setAlignment(column, Qt::AlignVCenter);

    // The card paints its ground itself (see resizeEvent).
    setAutoFillBackground(true);

    setProgress(1, 1, 1, 1, std::nullopt);
    nameForScreenReaders();
}

QString WorkerProgress::counter(int current, int total)
{
    return QString::number(current) + " / " + QString::number(total);
}

void WorkerProgress::nameForScreenReaders()
{
    const auto texts = SimpleRunnerText::ofOrEnglish(this);
    setAccessibleName(texts->progress());
    m_mainBar->setAccessibleName(texts->overallProgress());
    m_secondaryBar->setAccessibleName(texts->stepProgress());
}

bool WorkerProgress::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); },
        [this] {
            applyTheme();
            nameForScreenReaders();
        });
}

void WorkerProgress::setProgress(
    int total, int current, int totalSecondary, int currentSecondary, const std::optional<std::string>& message)
{
    bool resized = changeVisible(m_message, message.has_value());
    changeText(m_message, message ? fitted(m_message, *message) : QString());

    resized |= changeVisible(m_secondaryCounter, totalSecondary >= 2 && totalSecondary <= 4999);
    changeText(m_secondaryCounter, counter(currentSecondary, totalSecondary));
    resized |= changeVisible(m_secondaryBar, totalSecondary >= 2 || (currentSecondary < 0 && totalSecondary < 0));
    m_secondaryBar->setValues(currentSecondary, totalSecondary);

    m_mainBar->setValues(current, total);
    resized |= changeVisible(m_mainCounter, total > 1);
    changeText(m_mainCounter, counter(current, total));
    if (resized) {
        // The parts stand in a column inside the card's row: only an activation takes the column's
        // new size into account before the card's size is worked out.
        layout()->activate();
        adjustSize();
    }
    speakProgress();
}

QString WorkerProgress::spokenProgress() const
{
    // A reader hears a bar's value change as a bare share, the two bars' shares in turn, without
    // what either counts: told here in words instead.
    const auto texts = SimpleRunnerText::ofOrEnglish(this);
    QStringList parts;
    const auto tell = [&](const QString& name, const ProgressLine* bar, bool counted) {
        const auto share = bar->share();
        if (!share)
            return;
        QString words = name + QStringLiteral(": ");
        if (counted)
            words += texts->progressCount(bar->current(), bar->total()) + QStringLiteral(", ");
        parts << words + texts->progressPercent(static_cast<int>(*share * 100));
    };
    if (!m_mainCounter->isHidden())
        tell(texts->overallProgress(), m_mainBar, true);
    if (!m_secondaryBar->isHidden())
        tell(texts->stepProgress(), m_secondaryBar, !m_secondaryCounter->isHidden());
    // The overall bar counts what the step counts (folders, then names): the step says which.
    if (!parts.isEmpty() && m_step)
        if (const QString step = m_step(); !step.isEmpty())
            parts.prepend(step);
    return parts.join(QStringLiteral(". "));
}

void WorkerProgress::speakProgress()
{
    if (!isVisible())
        return;
    // A new step is told at once; within a step, the pace holds.
    const QString step = m_step ? m_step() : QString();
    if (m_pace && step == m_spokenStep) {
        m_spokenDue = true;
        return;
    }
    const QString text = spokenProgress();
    if (text.isEmpty() || text == m_spoken)
        return;
    m_spoken = text;
    m_spokenStep = step;
    m_spokenDue = false;
    KSAccessible::announce(this, text, m_timers);
    m_pace = m_timers(kSpokenEvery, [this] {
        m_pace.reset();
        if (std::exchange(m_spokenDue, false))
            speakProgress();
    });
}

void WorkerProgress::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    speakProgress();
}

void WorkerProgress::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The next run is told from its start.
    m_pace.reset();
    m_spokenDue = false;
    m_spoken.clear();
    m_spokenStep.clear();
}

void WorkerProgress::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyTheme();
}

void WorkerProgress::applyTheme()
{
    QPalette ground = palette();
    ground.setColor(QPalette::Window, darken(toColor(Theme::of(this).colorScheme.primaryContainer), 30));
    setPalette(ground);
    // One line high, whatever the line holds.
    for (QLabel* label : {m_message, m_secondaryCounter, m_mainCounter})
        label->setFixedHeight(label->fontMetrics().height() + label->contentsMargins().top()
                              + label->contentsMargins().bottom());
}

QPainterPath WorkerProgress::outline() const
{
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    return card;
}

void WorkerProgress::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Opaque within its rounded outline, so that what changes on the card (every frame of the
    // animation, every progress message) is drawn on the card alone, not on the log under it too.
    // A mask has no soft edge: it takes in every pixel the outline's smoothed corners touch.
    QPainterPath outer;
    outer.addRoundedRect(QRectF(rect()), kRadius - 2, kRadius - 2);
    setMask(QRegion(outer.toFillPolygon().toPolygon()));
}

void WorkerProgress::paintEvent(QPaintEvent* event)
{
    // A part that changed is drawn on the ground alone: the outline, corners included, stays
    // within a radius of the edge.
    constexpr int kEdge = static_cast<int>(kRadius) + 1;
    if (rect().adjusted(kEdge, kEdge, -kEdge, -kEdge).contains(event->region().boundingRect()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toColor(Theme::of(this).colorScheme.primary), 1));
    painter.drawPath(outline());
}

ProgressLine::ProgressLine(QColor color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setFixedSize(kSize);
}

void ProgressLine::setValues(int current, int total)
{
    if (current == m_current && total == m_total)
        return;
    m_current = current;
    m_total = total;
    const bool moving = !share().has_value();
    if (moving && !m_timer)
        m_timer = startTimer(16);
    else if (!moving && m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
    update();
}

std::optional<double> ProgressLine::share() const
{
    if (m_current < 0 && m_total < 0)
        return std::nullopt;
    if (m_total == 0)
        return 0.0;
    return std::clamp(1.0 / m_total * m_current, 0.0, 1.0);
}

void ProgressLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 5, 5);
    painter.setClipPath(track);
    const QColor fill = fillColor();
    QColor background = fill;
    background.setAlphaF(static_cast<float>(kTrackShade));
    painter.fillRect(rect(), background);
    const auto filled = share();
    QRectF bar;
    if (filled) {
        bar = QRectF(0, 0, width() * *filled, height());
    } else {
        // A quarter of the track sweeping across.
        const double length = width() / 4.0;
        const double start = (m_phase % 100) / 100.0 * (width() + length) - length;
        bar = QRectF(start, 0, length, height());
    }
    QPainterPath part;
    part.addRoundedRect(bar, 5, 5);
    painter.fillPath(part, fill);
}

QColor ProgressLine::fillColor() const
{
    // The bar's colour where it stands out from the card and from its own track, else the nearest
    // shade of it that does (on the light card the green and the light blue do not).
    return readableOnTint(m_color, palette().color(QPalette::Window), kTrackShade, kGraphicContrast);
}

void ProgressLine::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return QWidget::timerEvent(event);
    ++m_phase;
    update();
}

} // namespace ks
