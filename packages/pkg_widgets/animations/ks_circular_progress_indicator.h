#pragma once

#include "pkg_widgets/animations/ks_animated_picture.h"

#include <QColor>

namespace ks
{

struct KSCircularProgressIndicatorOptions
{
    // Material Design green 500.
    QColor color = QColor::fromRgba(0xFF4CAF50);
    double size = 32;
    double strokeWidth = 4;
};

// The kit's spinner: an indeterminate circular progress indicator, an arc that grows, shrinks and
// turns, in a square box.
class KSCircularProgressIndicator : public KSAnimatedPicture
{
    Q_OBJECT

public:
    using Options = KSCircularProgressIndicatorOptions;

    explicit KSCircularProgressIndicator(Options options = {}, QWidget* parent = nullptr);
    explicit KSCircularProgressIndicator(QWidget* parent)
        : KSCircularProgressIndicator(Options{}, parent)
    { }

    const Options& options() const { return m_options; }

    // The arc drawn `elapsedMs` after the start: where it starts and how far it sweeps, in degrees
    // clockwise from twelve o'clock.
    struct Arc
    {
        double start = 0;
        double sweep = 0;
    };
    static Arc arcAt(int elapsedMs);

    QSize sizeHint() const override;

protected:
    void paintFrame(QPainter& painter, int elapsedMs) override;

private:
    Options m_options;
};

} // namespace ks
