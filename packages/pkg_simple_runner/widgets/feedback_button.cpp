#include "pkg_simple_runner/widgets/feedback_button.h"

#include "pkg_simple_runner/services/feedback_mail.h"
#include "pkg_simple_runner/vo/feedback_data.h"
#include "pkg_simple_runner/widgets/user_feedback_overlay.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/navigation/notice_host.h"
#include "pkg_state_management/extensions/read_context.h"
#include "pkg_themes/utils/theme.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace ks
{
namespace
{

using namespace std::chrono_literals;

constexpr auto kNoticeDuration = 15s;

// The notice host that tells the outcome: the button's, or, when the button has gone meanwhile
// (the user navigated away), the one the overlay wraps.
NoticeHost* noticeHostFor(const QPointer<QWidget>& button, const QPointer<UserFeedbackOverlay>& overlay)
{
    if (button)
        return NoticeHost::of(button);
    if (overlay && overlay->child())
        return dynamic_cast<NoticeHost*>(overlay->child());
    return nullptr;
}

void sendFeedback(QPointer<QWidget> button,
                  QPointer<UserFeedbackOverlay> overlay,
                  const FeedbackData& data,
                  const KSBuildVersion& buildVersion,
                  const QString& note,
                  const QByteArray& png)
{
    MailMessage message = FeedbackMail::feedbackMessage(data, buildVersion, FeedbackMail::logHeader(buildVersion),
                                                        note.toStdString(), png.toStdString());
    // The notice host is taken before the send, as the button's may be gone by its end.
    NoticeHost* host = noticeHostFor(button, overlay);
    QPointer<QObject> hostObject = dynamic_cast<QObject*>(host);
    FeedbackMail::send(std::move(message), [hostObject](AsyncResult<SendReport> outcome) {
        QString notice;
        if (outcome.hasError()) {
            const std::string reason = describeException(outcome.error());
            qDebug().noquote() << QString::fromStdString("Message not sent: " + reason);
            notice = QString::fromStdString(reason);
        } else {
            qDebug().noquote() << QString::fromStdString(outcome.value().toString());
            notice = "Thank you for your feedback!";
        }
        if (auto* host = dynamic_cast<NoticeHost*>(hostObject.data())) {
            host->clearNotices();
            host->showNotice(notice, kNoticeDuration);
        }
    });
}

// A bug, drawn in a 24 by 24 box with 1.6 wide strokes.
void paintBug(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.addRoundedRect(QRectF(6, 7, 12, 13), 6, 5);
    painter.drawPath(body);
    painter.drawArc(QRectF(9, 4, 6, 6), 0, 180 * 16); // head
    painter.drawLine(QPointF(12, 20), QPointF(12, 11));
    painter.drawLine(QPointF(8, 2), QPointF(9.9, 3.9)); // feelers
    painter.drawLine(QPointF(16, 2), QPointF(14.1, 3.9));
    painter.drawLine(QPointF(6, 13), QPointF(2, 13)); // legs
    painter.drawLine(QPointF(18, 13), QPointF(22, 13));
    painter.drawLine(QPointF(6.5, 9), QPointF(3, 5.5));
    painter.drawLine(QPointF(17.5, 9), QPointF(21, 5.5));
    painter.drawLine(QPointF(6.8, 17), QPointF(3, 21));
    painter.drawLine(QPointF(17.2, 17), QPointF(21, 21));
    painter.restore();
}

} // namespace

FeedbackButton::FeedbackButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setToolTip("Feedback");
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { ON_Feedback(this, *read<KSBuildVersion>(this)); });
}

QSize FeedbackButton::sizeHint() const
{
    return QSize(24, 24);
}

void FeedbackButton::ON_Feedback(QWidget* context, const KSBuildVersion& buildVersion)
{
    const FeedbackData data = *read<FeedbackData>(context);
    UserFeedbackOverlay* overlay = UserFeedbackOverlay::of(context);
    if (!overlay)
        throw Exception("No user-feedback overlay around this view.");
    QPointer<QWidget> button = context;
    QPointer<UserFeedbackOverlay> overlayPointer = overlay;
    overlay->open([button, overlayPointer, data, buildVersion](const QString& note, const QByteArray& png) {
        sendFeedback(button, overlayPointer, data, buildVersion, note, png);
    });
}

void FeedbackButton::paintEvent(QPaintEvent*)
{
    const auto& iconColor = Theme::of(this).iconTheme.color;
    const QColor tint = iconColor ? toColor(*iconColor) : palette().color(QPalette::WindowText);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) {
        QColor ink = tint;
        ink.setAlphaF(isDown() ? 0.01f : 0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(rect()));
    }
    const qreal side = std::min(width(), height());
    paintBug(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), tint);
}

void FeedbackButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void FeedbackButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace ks
