#pragma once

#include "pkg_widgets/behaviors/ks_scroll_physics.h"

#include "pkg_rate_limit/timer_factory.h"

#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QAbstractScrollArea;
class QScrollBar;
class QVariantAnimation;

namespace ks
{

class KSScrollbar;
class KSScrollToTopButton;

// A vertical scroll view around `child`, with an always visible KSScrollbar and a scroll-to-top
// prompt. A child that is itself a scroll view (a list that paints its own rows) is used as the
// view; any other child is placed in one.
//
// The prompt, a round button with an upward arrow at the top right corner in the app bar's
// colours, is offered when the view has been scrolled back up by more than 200 and is then more
// than 500 from the top; it is withdrawn when the view is scrolled down by more than 200, comes
// within 200 of the top, or is scrolled up by more than 200 to 500 or less from the top. A tap
// animates the view to the top (500 ms, ease) and withdraws the prompt.
class KSScrollContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kJumpDelay{50};
    static constexpr std::chrono::milliseconds kToTopDuration{500};
    static constexpr int kPromptScrollDistance = 200;
    static constexpr int kPromptMinimumOffset = 500;

    explicit KSScrollContainer(QWidget* child,
                               std::optional<KSScrollPhysics> physics = std::nullopt,
                               QWidget* parent = nullptr);
    ~KSScrollContainer() override;

    QWidget* child() const { return m_child; }
    QAbstractScrollArea* scrollView() const { return m_view; }
    // The view's scroll controller: its value is the offset from the top.
    QScrollBar* verticalController() const;

    std::optional<KSScrollPhysics> physics() const { return m_physics; }
    void setPhysics(std::optional<KSScrollPhysics> physics);

    // 50 ms from now, jumps (no animation) to the end of the content, so the last of it is in
    // view. A jump still due when the container ends is dropped.
    void doScrollToBottom();

    // Moves the view to `value` because its content was laid out anew (a list keeping its top row
    // in place across a change of width), not because the user scrolled: the prompt does not take
    // it for scrolling.
    void relocate(int value);

    bool isScrollToTopOffered() const { return m_offered; }
    QWidget* scrollToTopButton() const;

    // The clock of the 50 ms wait, for tests.
    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyBehavior();
    void placePrompt();
    void onScrolled(int value);
    void setOffered(bool offered);
    void scrollToTop();

    QWidget* m_child;
    QAbstractScrollArea* m_view;
    KSScrollbar* m_scrollbar;
    KSScrollToTopButton* m_prompt;
    QVariantAnimation* m_toTop;
    std::optional<KSScrollPhysics> m_physics;
    TimerFactory m_timers = qtTimerFactory();
    std::unique_ptr<TimerHandle> m_jump;
    bool m_offered = false;
    bool m_relocating = false;
    int m_lastValue = 0;
    int m_runStart = 0;
    int m_direction = 0;
};

} // namespace ks
