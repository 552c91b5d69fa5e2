#pragma once

#include "pkg_rate_limit/timer_factory.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace ks
{

// How a toast looks at a point of its entrance: its displacement and its opacity.
struct KSToastFrame
{
    QPointF offset;
    double opacity = 1.0;
};

// The entrance of a toast, for t running from 0 to 1 over the area's animation time.
using KSToastAnimation = std::function<KSToastFrame(double t)>;

struct KSToastOptions
{
    std::chrono::milliseconds duration{2300};
    // Where in the window the toast stands.
    Qt::Alignment position = Qt::AlignCenter;
    // Absent: a plain fade-in.
    KSToastAnimation animation{};
    // Dismiss the toasts on show first.
    bool dismissOthers = false;
};

// The overlay of one window: the notices at its bottom and the short toasts over it. Pages find it
// through any of their widgets (of()), so a notice stays when the page it was shown from is
// replaced by another.
//
// Notices show one at a time, across the full width of the window's bottom: a notice shown while
// another is up waits until that one's time is over. Text given as text is always shown as plain
// text. Without a colour a notice takes the theme's notice colours. Toasts stand on their own,
// each for its own time. A notice or toast is a notification to screen readers, named by its
// texts, and announced to them when it shows. User-interface thread only.
//
// A notice never covers the control that has the keyboard focus: while that control, with its
// focus mark, stands where the notice would, the notice leaves it free, beside it at the bottom
// (on its wider side, where that is half the window wide), else just above it, and takes the
// window's width again once the focus has left. A view taller than a third of the window, such as
// a list, keeps the notice at the bottom, over its lower edge.
// Escape dismisses the notice on show, leaving the focus where it is, once no control on its way
// to the window has used it; the repeats of Escape held down add nothing.
class KSNoticeArea : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultNoticeDuration{4000};
    static constexpr std::chrono::milliseconds kToastAnimationTime{250};

    // The area of `context`'s window, made on first use.
    static KSNoticeArea& of(const QWidget* context);
    ~KSNoticeArea() override;

    // Shows (or queues) a notice of `text`.
    void showNotice(const QString& text,
                    std::optional<QColor> background = std::nullopt,
                    std::chrono::milliseconds duration = kDefaultNoticeDuration);
    // Shows (or queues) a notice of any content; the area takes it over.
    void showNotice(QWidget* content,
                    std::optional<QColor> background = std::nullopt,
                    std::chrono::milliseconds duration = kDefaultNoticeDuration);
    // Hides the notice on show and drops those waiting.
    void clearNotices();

    // The notice on show (its bar across the window), or null.
    QWidget* currentNotice() const;
    // The content of the notice on show, or null.
    QWidget* currentNoticeContent() const;
    int waitingNotices() const { return static_cast<int>(m_waiting.size()); }

    // Shows `content` as a toast; the area takes it over. Returns the toast's frame.
    QWidget* showToast(QWidget* content, KSToastOptions options = {});
    void dismissToasts();
    std::vector<QWidget*> toasts() const;

    // The clock of the notices' and toasts' durations, for tests.
    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Notice
    {
        QPointer<QWidget> content;
        std::optional<QColor> background;
        std::chrono::milliseconds duration;
    };
    struct Toast;

    explicit KSNoticeArea(QWidget* window);
    void showNext();
    void hideCurrent();
    void place();
    // Where the notice `bar` stands: across the bottom, or clear of the control with the focus
    // while that stands there.
    QRect noticePlace(const QWidget* bar) const;
    // The control with the focus in this window, with the reach of its focus mark round it, in the
    // window's coordinates; empty when the focus is elsewhere.
    QRect focusedArea() const;
    void placeToast(Toast& toast);

    QWidget* m_window;
    TimerFactory m_timers = qtTimerFactory();
    std::deque<Notice> m_waiting;
    QPointer<QWidget> m_bar;
    std::unique_ptr<TimerHandle> m_noticeTimer;
    std::vector<std::unique_ptr<Toast>> m_toasts;
};

} // namespace ks
