#pragma once

#include "pkg_widgets/decorations/ks_box_decoration.h"

#include "pkg_core_ui/widgets/ks_painted_ground.h"

#include <QWidget>

namespace ks
{

// A widget that paints a box decoration behind its children. A shadow needs room beyond the box:
// the widget keeps it as contents margins, so the box is the widget less its shadow's outsets and
// a layout set on the widget places the children inside the box.
class KSDecoratedBox : public QWidget, public KSPaintedGround
{
    Q_OBJECT

public:
    explicit KSDecoratedBox(KSBoxDecoration decoration = {}, QWidget* parent = nullptr);

    const KSBoxDecoration& decoration() const { return m_decoration; }
    void setDecoration(KSBoxDecoration decoration);

    // Where the box is drawn, in the widget's coordinates.
    QRectF boxRect() const;

    // The widget size that gives a box of `box`.
    QSize sizeForBox(const QSize& box) const;

    // The decoration's fill.
    std::optional<QColor> groundColor() const override { return m_decoration.color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KSBoxDecoration m_decoration;
};

} // namespace ks
