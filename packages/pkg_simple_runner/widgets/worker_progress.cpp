#include "pkg_simple_runner/widgets/worker_progress.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/widgets/worker_progress_accessible.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_widgets/animations/ks_processing_animation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace ks
{
namespace
{

QLabel* centredLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString counter(int current, int total)
{
    return QString::number(current) + " / " + QString::number(total);
}

} // namespace

WorkerProgress::WorkerProgress(QWidget* parent)
    : QWidget(parent)
{
    WorkerProgressAccessible::install();
    setFixedWidth(kWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);
    row->addWidget(new KSProcessingAnimation(this), 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_message = centredLabel(this);
    m_message->setContentsMargins(0, 0, 0, 10);
    column->addWidget(m_message);
    m_secondaryCounter = centredLabel(this);
    m_secondaryCounter->setContentsMargins(0, 0, 0, 10);
    column->addWidget(m_secondaryCounter);
    m_secondaryBar = new ProgressLine(QColor::fromRgba(kSecondaryColor), this);
    column->addWidget(m_secondaryBar, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_mainBar = new ProgressLine(QColor::fromRgba(kMainColor), this);
    column->addWidget(m_mainBar, 0, Qt::AlignHCenter);
    m_mainCounter = centredLabel(this);
    m_mainCounter->setContentsMargins(0, 10, 0, 0);
    column->addWidget(m_mainCounter);
    row->addLayout(column, 1);
    row->setAlignment(column, Qt::AlignVCenter);

    setProgress(1, 1, 1, 1, std::nullopt);
    nameForScreenReaders();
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
        [this] { nameForScreenReaders(); });
}

void WorkerProgress::setProgress(
    int total, int current, int totalSecondary, int currentSecondary, const std::optional<std::string>& message)
{
    m_message->setVisible(message.has_value());
    m_message->setText(message ? QString::fromStdString(*message) : QString());

    m_secondaryCounter->setVisible(totalSecondary >= 2 && totalSecondary <= 4999);
    m_secondaryCounter->setText(counter(currentSecondary, totalSecondary));
    m_secondaryBar->setVisible(totalSecondary >= 2 || (currentSecondary < 0 && totalSecondary < 0));
    m_secondaryBar->setValues(currentSecondary, totalSecondary);

    m_mainBar->setValues(current, total);
    m_mainCounter->setVisible(total > 1);
    m_mainCounter->setText(counter(current, total));
    adjustSize();
}

void WorkerProgress::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = Theme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(card, darken(toColor(theme.colorScheme.primaryContainer), 30));
    painter.setPen(QPen(toColor(theme.colorScheme.primary), 1));
    painter.drawPath(card);
}

ProgressLine::ProgressLine(QColor color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setFixedSize(kSize);
}

void ProgressLine::setValues(int current, int total)
{
    const bool changed = current != m_current || total != m_total;
    m_current = current;
    m_total = total;
    if (changed)
        ProgressLineAccessible::valueChanged(this);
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
    QColor background = m_color;
    background.setAlphaF(0.24f);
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
    QPainterPath fill;
    fill.addRoundedRect(bar, 5, 5);
    painter.fillPath(fill, m_color);
}

void ProgressLine::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return QWidget::timerEvent(event);
    ++m_phase;
    update();
}

} // namespace ks
