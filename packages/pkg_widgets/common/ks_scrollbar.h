#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

namespace ks
{

// The vertical scroll bar of the kit's scroll views: the track always shown (also when everything
// fits), the thumb whenever there is something to scroll; the thumb can be dragged, a click on the
// track pages. Made for a view, it
// becomes that view's vertical bar; the bar is the view's scroll controller (value, maximum).
// Its colours follow the theme's on-surface colour; the thumb stands out from the track at 3 to 1
// on whatever ground the bar lies on.
class KSScrollbar : public QScrollBar
{
    Q_OBJECT

public:
    static constexpr int kThickness = 12;

    explicit KSScrollbar(QAbstractScrollArea* view);

    // Where the thumb is, in the bar's coordinates.
    QRect thumbRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace ks
