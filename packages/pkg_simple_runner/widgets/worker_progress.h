#pragma once

#include "pkg_rate_limit/timer_factory.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;

namespace ks
{

class ProgressLine;

// The progress card that the runner page lays over the page while a run is busy: the processing
// animation beside the name of the item being worked on, the secondary counter and bar, and the
// main bar and counter. A part that is hidden takes no room. Screen readers read it through
// WorkerProgressAccessible, and are told how far the run is while the card shows (spokenProgress),
// as it starts counting or a new step begins, and otherwise at most every kSpokenEvery.
class WorkerProgress : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 520;
    static constexpr QRgb kSecondaryColor = 0xFF03A9F4; // Material light blue 500
    static constexpr QRgb kMainColor = 0xFF4CAF50; // Material green 500
    static constexpr qreal kRadius = 10;
    static constexpr int kPadding = 20;
    // Between the animation and the column of texts and bars.
    static constexpr int kGap = 20;

    explicit WorkerProgress(QWidget* parent = nullptr);

    void setProgress(
        int total, int current, int totalSecondary, int currentSecondary, const std::optional<std::string>& message);

    // A counter's text, "<current> / <total>": on the card and as a bar's value for screen readers.
    static QString counter(int current, int total);

    // What screen readers are told of the progress, in the texts of the current locale: the step
    // the run is at, then each bar that counts, named for what it counts, with its count where the
    // card shows one and its share ("Metadata. Overall progress: 3 of 12, 25 percent. Step
    // progress: 5 of 20, 25 percent"); empty while nothing is counted.
    QString spokenProgress() const;
    // The step the run is at, as the trail names it (none: not told).
    void setStepReader(std::function<QString()> step) { m_step = std::move(step); }
    // Readers hear of the progress no more often than this (a reader's own pace for progress bars).
    static constexpr std::chrono::seconds kSpokenEvery{10};
    // The timers that pace what readers are told, and that keep each telling (tests use a fake
    // clock).
    void setTimers(TimerFactory timers) { m_timers = std::move(timers); }

    QLabel* messageLabel() const { return m_message; }
    QLabel* secondaryCounter() const { return m_secondaryCounter; }
    ProgressLine* secondaryBar() const { return m_secondaryBar; }
    ProgressLine* mainBar() const { return m_mainBar; }
    QLabel* mainCounter() const { return m_mainCounter; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Tells screen readers how far the run is, now or once the pace allows; nothing while hidden or
    // when it would tell what it told last.
    void speakProgress();
    QPainterPath outline() const;
    // The card's ground (the theme's primary container colour, darkened) and the size of its texts.
    void applyTheme();
    // The card's and the bars' names for screen readers, in the texts of the current locale.
    void nameForScreenReaders();

    QLabel* m_message;
    QLabel* m_secondaryCounter;
    ProgressLine* m_secondaryBar;
    ProgressLine* m_mainBar;
    QLabel* m_mainCounter;
    TimerFactory m_timers = qtTimerFactory();
    std::function<QString()> m_step;
    std::unique_ptr<TimerHandle> m_pace;
    bool m_spokenDue = false;
    QString m_spoken;
    QString m_spokenStep;
};

// A bar 358 by 10 with rounded ends, filled to current / total; both values negative show a
// moving fill.
class ProgressLine : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize kSize{358, 10};
    // The track is the fill's colour at this opacity over the card.
    static constexpr double kTrackShade = 0.24;

    explicit ProgressLine(QColor color, QWidget* parent = nullptr);

    void setValues(int current, int total);
    int current() const { return m_current; }
    int total() const { return m_total; }
    // The filled share from 0 to 1, none while indeterminate.
    std::optional<double> share() const;
    const QColor& color() const { return m_color; }
    // The colour the bar is filled in: its colour where it reads on the card and on the track.
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QColor m_color;
    int m_current = 0;
    int m_total = 1;
    int m_timer = 0;
    int m_phase = 0;
};

} // namespace ks
