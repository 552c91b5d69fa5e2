#include "pkg_simple_runner/widgets/feedback_button.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/services/feedback_mail.h"
#include "pkg_simple_runner/vo/feedback_data.h"
#include "pkg_simple_runner/widgets/exception_notice.h"
#include "pkg_simple_runner/widgets/user_feedback_overlay.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/navigation/notice_host.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_core_ui/widgets/ks_press_keys.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_state_management/extensions/read_context.h"
#include "pkg_widgets/common/ks_tooltip.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"
#include "ks_platform/uncaught.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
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
                  const QByteArray& png,
                  quint64 draft)
{
    MailMessage message = FeedbackMail::feedbackMessage(data, buildVersion, FeedbackMail::logHeader(buildVersion),
                                                        note.toStdString(), png.toStdString());
    // The notice host is taken before the send, as the button's may be gone by its end.
    NoticeHost* host = noticeHostFor(button, overlay);
    QPointer<QObject> hostObject = dynamic_cast<QObject*>(host);
    FeedbackMail::send(std::move(message), [hostObject, overlay, draft](AsyncResult<SendReport> outcome) {
        auto* host = dynamic_cast<NoticeHost*>(hostObject.data());
        if (outcome.hasError()) {
            qDebug().noquote() << QString::fromStdString("Message not sent: " + describeException(outcome.error()));
            // The draft stays in the overlay; the notice says what failed, in the window's language.
            if (host) {
                const FeedbackMail::Failure failure = FeedbackMail::failureOf(outcome.error());
                host->clearNotices();
                host->showNotice(
                    SimpleRunnerText::ofOrEnglish(hostObject)->feedbackNotSent(failure.failure, failure.host),
                    kNoticeDuration, QColor::fromRgba(ExceptionNotice::color));
            }
            return;
        }
        qDebug().noquote() << QString::fromStdString(outcome.value().toString());
        if (overlay)
            overlay->draftSent(draft);
        if (host) {
            host->clearNotices();
            host->showNotice("Thank you for your feedback!", kNoticeDuration);
        }
    });
}

// An icon button around the bug icon: a round ink in the icon's colour while the pointer is over it
// (alpha 0.08) or presses it (alpha 0.01). Return, keypad Enter and Space press it as a click does.
class FeedbackIconButton : public QAbstractButton
{
public:
    explicit FeedbackIconButton(QWidget* parent)
        : QAbstractButton(parent)
        , m_icon(new KSIcon(KSIcons::bugReport, std::nullopt, std::nullopt, this))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_icon, 0, Qt::AlignCenter);
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // In the theme's icon colour where that shows on the page (a dark theme's grey on black
        // does not).
        m_icon->setReadable(true);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        KSFocusMark::attach(this,
                            [this] { return KSFocusMark::Shape{.color = m_icon->effectiveColor(), .round = true}; });
        KSPressKeys::attach(this);
    }

    QSize sizeHint() const override { return m_icon->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!isDown() && !underMouse())
            return;
        QColor ink = m_icon->effectiveColor();
        ink.setAlphaF(isDown() ? 0.01f : 0.08f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(rect()));
    }
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    KSIcon* m_icon;
};

} // namespace

FeedbackButton::FeedbackButton(QWidget* parent)
    : QWidget(parent)
    , m_button(new FeedbackIconButton(nullptr))
    , m_tooltip(new KSTooltip(fixedText("Feedback"), m_button, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tooltip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The click arrives inside Qt's mouse handling, which must not be unwound by a failure.
    connect(m_button, &QAbstractButton::clicked, this,
            guarded([this] { ON_Feedback(this, *read<KSBuildVersion>(this)); }));
    describe();
}

void FeedbackButton::describe()
{
    // The tooltip names the button; this says what it does.
    m_button->setAccessibleDescription(SimpleRunnerText::ofOrEnglish(this)->feedbackDescription());
}

bool FeedbackButton::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); }, [this] { describe(); });
}

void FeedbackButton::ON_Feedback(QWidget* context, const KSBuildVersion& buildVersion)
{
    const FeedbackData data = *read<FeedbackData>(context);
    UserFeedbackOverlay* overlay = UserFeedbackOverlay::of(context);
    if (!overlay)
        throw Exception("No user-feedback overlay around this view.");
    QPointer<QWidget> button = context;
    QPointer<UserFeedbackOverlay> overlayPointer = overlay;
    overlay->open(
        [button, overlayPointer, data, buildVersion](const QString& note, const QByteArray& png, quint64 draft) {
            sendFeedback(button, overlayPointer, data, buildVersion, note, png, draft);
        });
}

} // namespace ks
