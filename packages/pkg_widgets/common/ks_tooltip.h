#pragma once

#include "pkg_widgets/common/ks_text_getter.h"

#include "pkg_rate_limit/timer_factory.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

namespace ks
{

class KSTooltipPopup;

// A tooltip in the kit's look around a child: after the pointer has rested on the child for 500 ms
// the message shows below it in a rounded box of the theme's on-surface-variant colour, in the
// theme's tooltip text style; the child is shown under the help cursor. With an
// empty message the child stands alone: no tooltip, no help cursor. The message is read from its
// getter at every refresh (and on a change of language) and again when the tooltip opens.
//
// Where the message tells what shows nowhere else, the tooltip can also show, at once, while the
// keyboard has brought the focus to the child (setShownOnFocus): it goes with the focus, or with
// Escape.
class KSTooltip : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kWaitDuration{500};

    KSTooltip(KSTextGetter message, QWidget* child, QWidget* parent = nullptr);
    ~KSTooltip() override;

    QWidget* child() const { return m_child; }
    QString message() const;
    // True when the last refresh found a message to show.
    bool hasTooltip() const { return m_hasTooltip; }

    // The tooltip window while it is shown, else null.
    QWidget* popup() const;

    void setWaitDuration(std::chrono::milliseconds wait) { m_waitDuration = wait; }
    // Whether the message shows while the keyboard has the focus on the child (off by default).
    void setShownOnFocus(bool shown) { m_shownOnFocus = shown; }
    // The clock of the wait, for tests.
    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }
    void refresh();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startWait();
    void showPopup();
    void hidePopup();

    KSTextGetter m_message;
    QWidget* m_child;
    bool m_hasTooltip = false;
    bool m_shownOnFocus = false;
    std::chrono::milliseconds m_waitDuration = kWaitDuration;
    TimerFactory m_timers = qtTimerFactory();
    std::unique_ptr<TimerHandle> m_wait;
    QPointer<KSTooltipPopup> m_popup;
};

} // namespace ks
