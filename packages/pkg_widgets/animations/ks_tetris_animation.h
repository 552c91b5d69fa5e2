#pragma once

#include "pkg_widgets/animations/ks_animated_picture.h"

#include <QColor>
#include <QPoint>
#include <QSize>

#include <vector>

namespace ks
{

// The "falling blocks" picture of the empty page: pieces drop into a well one after another, the
// full rows flash and vanish, and it starts over. Painted as a translucent black silhouette, centred
// and cut to 87 % of the picture's width and 61 % of its height.
class KSTetrisAnimation : public KSAnimatedPicture
{
    Q_OBJECT

public:
    // The whole picture, before the cut.
    static constexpr QSize kPictureSize{240, 240};
    static constexpr double kWidthFactor = 0.87;
    static constexpr double kHeightFactor = 0.61;
    // The toolkit's black12: black at alpha 0x1F.
    static QColor silhouetteColor() { return QColor::fromRgba(0x1F000000); }

    explicit KSTetrisAnimation(QWidget* parent = nullptr);

    // The part of the picture that is shown, in the picture's coordinates.
    static QRect cutRect();
    // Milliseconds of one round, from an empty well back to an empty well.
    static int roundMs();
    // The cells (column, row; row 0 at the bottom) filled `elapsedMs` into a round.
    static std::vector<QPoint> cellsAt(int elapsedMs);

    QSize sizeHint() const override;

protected:
    void paintFrame(QPainter& painter, int elapsedMs) override;
};

} // namespace ks
