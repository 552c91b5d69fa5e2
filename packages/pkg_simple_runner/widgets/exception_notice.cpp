/*
 * Builds the exception notice as a widget that paints its own rounded box around a wrapping white
 * label, then hands it to the window's notice area as a toast. Every contents margin is margin
 * plus padding, so the label sits inside the box that paintEvent draws inset by the margin alone.
 * setMaximumNoticeWidth runs before the toast is shown, since it fixes the label's width and
 * resizes the notice to fit.
 */
#include "pkg_simple_runner/widgets/exception_notice.h"

#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_simple_runner/widgets/miui10_anim_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace ks
{
namespace
{

constexpr int kMargin = 50;
constexpr int kPadding = 10;

} // namespace

ExceptionNotice::ExceptionNotice(const QString& message, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin + kPadding, kMargin + kPadding, kMargin + kPadding, kMargin + kPadding);
    layout->addWidget(m_label);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(message);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = m_label->font();
    font.setPixelSize(15);
    font.setWeight(QFont::Normal);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
}

QString ExceptionNotice::message() const
{
    return m_label->text();
}

void ExceptionNotice::setMaximumNoticeWidth(int width)
{
    // Example: a window 800 wide leaves 800 - 2 * 60 = 680 for the text, and a short message keeps
    // its own advance plus one. The result is at least 1 even when the window is narrower than the
    // margins.
    const int inner = width - 2 * (kMargin + kPadding);
    const int natural = m_label->fontMetrics().horizontalAdvance(m_label->text()) + 1;
    m_label->setFixedWidth(std::max(1, std::min(inner, natural)));
    adjustSize();
}

void ExceptionNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin)), 5, 5);
    painter.fillPath(box, QColor::fromRgba(color));
}

void showExceptionNotice(QWidget* context, const QString& message)
{
    auto* notice = new ExceptionNotice(message);
    notice->setMaximumNoticeWidth(context->window()->width());
    KSToastOptions options;
    options.duration = SimpleRunnerTimings::current().exceptionNotice;
    options.position = Qt::AlignTop | Qt::AlignHCenter;
    options.animation = &Miui10AnimBuilder::buildWidget;
    options.dismissOthers = true;
    KSNoticeArea::of(context).showToast(notice, options);
}

} // namespace ks
