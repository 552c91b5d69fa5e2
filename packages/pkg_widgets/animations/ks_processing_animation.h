#pragma once

#include "pkg_widgets/animations/ks_animated_picture.h"

namespace ks
{

// The "working" picture of the progress card: two meshing gears turning, 100 by 100.
class KSProcessingAnimation : public KSAnimatedPicture
{
    Q_OBJECT

public:
    static constexpr int kSize = 100;
    // One turn of the large gear.
    static constexpr int kTurnMs = 2400;

    explicit KSProcessingAnimation(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintFrame(QPainter& painter, int elapsedMs) override;
};

} // namespace ks
