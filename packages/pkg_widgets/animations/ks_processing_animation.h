#pragma once

#include "pkg_widgets/animations/ks_animated_picture.h"

#include <QPixmap>

#include <vector>

namespace ks
{

// The "working" picture of the progress card: two meshing gears turning, 100 by 100.
class KSProcessingAnimation : public KSAnimatedPicture
{
    Q_OBJECT

public:
    static constexpr int kSize = 100;
    // One turn of the large gear, of ten teeth; the small one, of six, turns in 1440 ms. The
    // picture repeats each time they have moved on by a tooth.
    static constexpr int kTurnMs = 2400;
    static constexpr int kRepeatMs = kTurnMs / 10;
    // Three frames to a tooth, 12.5 a second: the turning reads clearly, and a run that waits on
    // its back-end for hours with the card showing costs the window little.
    static constexpr std::chrono::milliseconds kFrame{kRepeatMs / 3};

    explicit KSProcessingAnimation(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintFrame(QPainter& painter, int elapsedMs) override;

private:
    static void paintGears(QPainter& painter, int elapsedMs);

    std::vector<QPixmap> m_frames;
};

} // namespace ks
