#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace ks
{

// The clock of the kit's busy indicators. It ticks at its picture's own frame rate, and each tick
// repaints the picture alone: a picture that moves in coarse steps costs no more than it shows.
// Tests set its time with setCurrentTime instead of waiting.
class KSAnimationClock : public QObject
{
    Q_OBJECT

public:
    KSAnimationClock(QWidget* picture, std::chrono::milliseconds frame);

    // Starts from 0; stop() keeps the time it reached.
    void start();
    void stop();
    bool isRunning() const { return m_ticks.isActive(); }

    // Milliseconds since the start, from the time last set.
    int currentTime() const;
    void setCurrentTime(int ms);

private:
    QWidget* m_picture;
    QTimer m_ticks;
    QElapsedTimer m_since;
    int m_base = 0;
};

// A picture that moves: paintFrame draws the frame at the clock's time. The clock runs only while
// the picture is shown, so a hidden indicator (a page behind another, a closed card) costs nothing.
class KSAnimatedPicture : public QWidget
{
    Q_OBJECT

public:
    // A frame as often as a screen shows one, unless the picture has a rate of its own.
    static constexpr std::chrono::milliseconds kScreenFrame{16};

    explicit KSAnimatedPicture(QWidget* parent = nullptr, std::chrono::milliseconds frame = kScreenFrame);

    KSAnimationClock* clock() const { return m_clock; }
    // Milliseconds since the picture was last shown.
    int elapsed() const { return m_clock->currentTime(); }

protected:
    virtual void paintFrame(QPainter& painter, int elapsedMs) = 0;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    KSAnimationClock* m_clock;
};

} // namespace ks
