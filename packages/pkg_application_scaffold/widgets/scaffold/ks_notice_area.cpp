#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"

#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/extensions/text_style_extension.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_themes/utils/theme.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace ks
{

namespace
{

// What a screen reader reads of a notice or a toast: the content's own name, else its texts in
// the order they stand.
QString spokenText(const QWidget* content)
{
    if (!content)
        return {};
    if (!content->accessibleName().isEmpty())
        return content->accessibleName();
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(content))
        texts << label->text();
    for (const QLabel* label : content->findChildren<QLabel*>())
        texts << label->text();
    texts.removeAll(QString());
    return texts.join(QLatin1Char(' '));
}

// A message for screen readers, read out when it shows: a notification, which is what the
// desktop's screen reader speaks as soon as it appears.
void makeAnnounced(QWidget* frame, QWidget* content)
{
    KSAccessible::attach(frame, {.role = QAccessible::Notification, .name = [content = QPointer<QWidget>(content)] {
                                     return spokenText(content);
                                 }});
}

constexpr int kNoticeMinHeight = 48;
constexpr int kNoticePaddingH = 16;
constexpr int kNoticePaddingV = 14;

// The bar of the notice on show: the notice's colour across the window, its content inside.
class NoticeBar : public QWidget
{
public:
    NoticeBar(QWidget* content, std::optional<QColor> background, QWidget* window)
        : QWidget(window)
        , m_content(content)
        , m_background(std::move(background))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(kNoticePaddingH, kNoticePaddingV, kNoticePaddingH, kNoticePaddingV);
        layout->addWidget(content, 1, Qt::AlignVCenter);
        content->show();
        restyle();
        makeAnnounced(this, content);
    }

    QWidget* content() const { return m_content; }

    int heightFor(int width) const
    {
        const QLayout* box = layout();
        const int height = box->hasHeightForWidth() ? box->totalHeightForWidth(width) : box->totalSizeHint().height();
        return std::max(height, kNoticeMinHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), backgroundColor()); }

    bool event(QEvent* event) override
    {
        return refreshAfter(
            event, KSRefreshOn::theme, [&] { return QWidget::event(event); },
            [this] {
                // Restyling sets the bar's own palette, which tells the bar again.
                if (!m_restyling)
                    restyle();
            });
    }

private:
    QColor backgroundColor() const
    {
        if (m_background)
            return *m_background;
        const ThemeData& theme = Theme::of(this);
        return toColor(theme.snackBarTheme.backgroundColor.value_or(theme.colorScheme.inverseSurface));
    }

    // The theme's notice text: its size, weight and colour reach the content by inheritance.
    void restyle()
    {
        m_restyling = true;
        const ThemeData& theme = Theme::of(this);
        TextStyle style = theme.snackBarTheme.contentTextStyle.value_or(theme.textTheme.bodyMedium);
        if (!style.color)
            style.color = theme.colorScheme.onInverseSurface;
        if (!style.fontSize)
            style.fontSize = theme.textTheme.bodyMedium.fontSize;
        setFont(fontOver(QFont(), style));
        QPalette colours;
        colours.setColor(QPalette::WindowText, toColor(*style.color));
        colours.setColor(QPalette::Text, toColor(*style.color));
        setPalette(colours);
        update();
        m_restyling = false;
    }

    QWidget* m_content;
    std::optional<QColor> m_background;
    bool m_restyling = false;
};

// Holds a toast's content where the area places it; toasts take no input.
class ToastFrame : public QWidget
{
public:
    ToastFrame(QWidget* content, QWidget* window)
        : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        content->show();
        makeAnnounced(this, content);
    }
};

} // namespace

struct KSNoticeArea::Toast
{
    // Takes the toast off the window before its record is dropped. The frame goes only at the next
    // deferred delete, so its entrance, which writes into this record, is stopped here: no step of
    // it may run once the record is gone.
    void end()
    {
        if (entrance)
            entrance->stop();
        if (frame) {
            frame->hide();
            frame->deleteLater();
        }
    }

    QPointer<QWidget> frame;
    QPointer<QVariantAnimation> entrance;
    Qt::Alignment position;
    KSToastFrame current;
    std::unique_ptr<TimerHandle> timer;
};

KSNoticeArea::KSNoticeArea(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("KSNoticeArea"));
    window->installEventFilter(this);
    // The notice moves out of the way of the control the focus goes to.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (m_bar)
            place();
    });
}

KSNoticeArea::~KSNoticeArea() = default;

KSNoticeArea& KSNoticeArea::of(const QWidget* context)
{
    QWidget* window = context->window();
    if (auto* area = window->findChild<KSNoticeArea*>(QString(), Qt::FindDirectChildrenOnly))
        return *area;
    return *new KSNoticeArea(window);
}

void KSNoticeArea::showNotice(const QString& text, std::optional<QColor> background, std::chrono::milliseconds duration)
{
    showNotice(new KSText(text), std::move(background), duration);
}

void KSNoticeArea::showNotice(QWidget* content, std::optional<QColor> background, std::chrono::milliseconds duration)
{
    if (content == nullptr)
        return;
    // Parked in the window, out of sight, until its turn: it ends with the window at the latest.
    content->hide();
    content->setParent(m_window);
    m_waiting.push_back(Notice{content, std::move(background), duration});
    showNext();
}

void KSNoticeArea::clearNotices()
{
    hideCurrent();
    for (Notice& notice : m_waiting)
        if (notice.content)
            notice.content->deleteLater();
    m_waiting.clear();
}

QWidget* KSNoticeArea::currentNotice() const
{
    return m_bar;
}

QWidget* KSNoticeArea::currentNoticeContent() const
{
    return m_bar ? static_cast<NoticeBar*>(m_bar.data())->content() : nullptr;
}

void KSNoticeArea::showNext()
{
    if (m_bar)
        return;
    while (!m_waiting.empty()) {
        Notice notice = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (!notice.content)
            continue;
        m_bar = new NoticeBar(notice.content, notice.background, m_window);
        place();
        m_bar->show();
        m_bar->raise();
        KSAccessible::announce(m_bar);
        m_noticeTimer = m_timers(notice.duration, [this] {
            hideCurrent();
            showNext();
        });
        return;
    }
}

void KSNoticeArea::hideCurrent()
{
    m_noticeTimer.reset();
    if (!m_bar)
        return;
    // Deleted later: this may run inside an event that Qt is still delivering to the bar.
    m_bar->hide();
    m_bar->deleteLater();
    m_bar = nullptr;
}

QWidget* KSNoticeArea::showToast(QWidget* content, KSToastOptions options)
{
    if (content == nullptr)
        return nullptr;
    if (options.dismissOthers)
        dismissToasts();
    auto toast = std::make_unique<Toast>();
    auto* frame = new ToastFrame(content, m_window);
    toast->frame = frame;
    toast->position = options.position;
    auto* opacity = new QGraphicsOpacityEffect(frame);
    frame->setGraphicsEffect(opacity);

    Toast* raw = toast.get();
    const KSToastAnimation animation = options.animation ? options.animation : [](double t) {
        return KSToastFrame{QPointF(0, 0), t};
    };
    auto apply = [this, raw, opacity, animation](double t) {
        raw->current = animation(t);
        opacity->setOpacity(std::clamp(raw->current.opacity, 0.0, 1.0));
        placeToast(*raw);
    };
    apply(0.0);
    auto* entrance = new QVariantAnimation(frame);
    toast->entrance = entrance;
    entrance->setStartValue(0.0);
    entrance->setEndValue(1.0);
    entrance->setDuration(static_cast<int>(kToastAnimationTime.count()));
    connect(entrance, &QVariantAnimation::valueChanged, frame, [apply](const QVariant& t) { apply(t.toDouble()); });
    toast->timer = m_timers(options.duration, [this, raw] {
        const auto found = std::find_if(m_toasts.begin(), m_toasts.end(),
                                        [raw](const std::unique_ptr<Toast>& toast) { return toast.get() == raw; });
        if (found == m_toasts.end())
            return;
        std::unique_ptr<Toast> ending = std::move(*found);
        m_toasts.erase(found);
        ending->end();
        // Dropping the handle of the timer that is firing is safe: it only stops it.
    });
    m_toasts.push_back(std::move(toast));
    frame->show();
    frame->raise();
    KSAccessible::announce(frame);
    entrance->start(QAbstractAnimation::DeleteWhenStopped);
    return frame;
}

void KSNoticeArea::dismissToasts()
{
    for (auto& toast : m_toasts)
        toast->end();
    m_toasts.clear();
}

std::vector<QWidget*> KSNoticeArea::toasts() const
{
    std::vector<QWidget*> frames;
    for (const auto& toast : m_toasts)
        if (toast->frame)
            frames.push_back(toast->frame);
    return frames;
}

bool KSNoticeArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Resize) {
        place();
    } else if (event->type() == QEvent::KeyPress && m_bar) {
        // Here only once it has passed the focused control and those around it unused: a control
        // that uses Escape keeps it (a tooltip shown with the focus hides first).
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!key->isAutoRepeat()) {
                hideCurrent();
                showNext();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QRect KSNoticeArea::focusedArea() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != m_window || !focus->isVisible())
        return {};
    constexpr int reach = static_cast<int>(KSFocusMark::kGap + KSFocusMark::kWidth);
    return QRect(focus->mapTo(m_window, QPoint(0, 0)), focus->size()).adjusted(-reach, -reach, reach, reach);
}

QRect KSNoticeArea::noticePlace(const QWidget* bar) const
{
    const int width = m_window->width();
    const int height = m_window->height();
    const auto atBottom = [&](int left, int across) {
        const int tall = static_cast<const NoticeBar*>(bar)->heightFor(across);
        return QRect(left, height - tall, across, tall);
    };
    const QRect whole = atBottom(0, width);
    const QRect focused = focusedArea();
    // A tall view with the focus (a list, a page) keeps the notice over its lower edge, the rest of
    // it in view: moved away, the notice would cover what the user reads first.
    if (!focused.intersects(whole) || focused.height() > height / 3)
        return whole;
    // Beside the control, on its wider side, where that leaves the notice half the window's width:
    // the notice stays at the bottom, and covers nothing that it did not cover before.
    const int leftSide = std::clamp(focused.left(), 0, width);
    const int rightStart = std::clamp(focused.right() + 1, 0, width);
    const int rightSide = width - rightStart;
    if (std::max(leftSide, rightSide) >= width / 2)
        return leftSide >= rightSide ? atBottom(0, leftSide) : atBottom(rightStart, rightSide);
    // Else above it (a control no taller than a third of the window leaves room there).
    return whole.translated(0, focused.top() - whole.bottom() - 1);
}

void KSNoticeArea::place()
{
    if (m_bar) {
        m_bar->setGeometry(noticePlace(m_bar));
    }
    for (auto& toast : m_toasts)
        placeToast(*toast);
}

void KSNoticeArea::placeToast(Toast& toast)
{
    if (!toast.frame)
        return;
    QWidget* frame = toast.frame;
    const QSize hint = frame->sizeHint().boundedTo(m_window->size());
    const int width = hint.width();
    const int height
        = frame->hasHeightForWidth() ? std::min(frame->heightForWidth(width), m_window->height()) : hint.height();
    int x = (m_window->width() - width) / 2;
    if (toast.position & Qt::AlignLeft)
        x = 0;
    else if (toast.position & Qt::AlignRight)
        x = m_window->width() - width;
    int y = (m_window->height() - height) / 2;
    if (toast.position & Qt::AlignTop)
        y = 0;
    else if (toast.position & Qt::AlignBottom)
        y = m_window->height() - height;
    frame->setGeometry(QRect(QPoint(x, y) + toast.current.offset.toPoint(), QSize(width, height)));
}

} // namespace ks
