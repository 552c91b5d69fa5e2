#pragma once

#include <QAbstractAnimation>
#include <QWidget>

namespace ks
{

// The clock of the kit's busy indicators: Qt's animation framework drives it (so tests set the time
// with setCurrentTime instead of waiting), it runs without end and repaints its picture on every
// tick.
class KSAnimationClock : public QAbstractAnimation
{
    Q_OBJECT

public:
    explicit KSAnimationClock(QWidget* picture);

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    QWidget* m_picture;
};

// A picture that moves: paintFrame draws the frame at the clock's time. The clock runs only while
// the picture is shown, so a hidden indicator (a page behind another, a closed card) costs nothing.
class KSAnimatedPicture : public QWidget
{
    Q_OBJECT

public:
    explicit KSAnimatedPicture(QWidget* parent = nullptr);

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
