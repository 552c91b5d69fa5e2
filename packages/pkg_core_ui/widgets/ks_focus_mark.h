#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ks
{

// The mark of the keyboard focus that every control of the kit shows: an outline 2 wide running
// round the control just outside its edge, following its shape. Its colour is the one the control
// asks for (from the theme) where that stands out against the ground around the control (a
// contrast of 3 to 1, as is asked of a focus indicator); where it does not, black or white,
// whichever stands out more. The ground is the colour of the nearest widget around the control
// that paints one (KSPaintedGround), else the window's. So the mark shows in every theme and mode,
// also where a theme gives a control's content little contrast.
//
// It shows while the control has the focus and a click did not bring it: Tab, Backtab, a shortcut
// or the program moving the focus there show it; a click on the control hides it until the
// keyboard (or the program) brings the focus back. The window losing and regaining activation, or
// a popup closing, changes nothing.
//
// The mark is a widget of its own, laid on the ground around the control: a child of the nearest
// widget above the control that paints a ground (else of the window), on top of what that holds,
// following the control's place, visibility and lifetime. It is transparent for the pointer and
// paints nothing while hidden: the control's own look and layout are untouched. Where the ground
// cuts it, it runs round the part that shows, a closed outline still.
//
//     KSFocusMark::attach(this, [this] { return KSFocusMark::Shape{.color = fillColor(), .radius = 5}; });
class KSFocusMark : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kWidth = 2;
    // The space between the control's edge and the outline.
    static constexpr double kGap = 2;

    struct Shape
    {
        // The colour asked for; see above for when another is taken.
        QColor color;
        // Corner radius of the control's shape; half the height or more gives round ends.
        double radius = 0;
        // An ellipse instead of a rounded rectangle.
        bool round = false;
        // Where the control's shape lies inside the host.
        QMargins inset{};
    };
    // Read at every paint, so the mark follows the control's theme and state.
    using ShapeOf = std::function<Shape()>;

    // Marks the focus of `control` round `host` (the control itself when none: a widget that
    // holds the control, e.g. a field around its line edit). The mark ends with the host.
    static KSFocusMark* attach(QWidget* control, ShapeOf shape, QWidget* host = nullptr);

    // Whether the mark is drawn now.
    bool isShown() const;
    // The colour the outline is drawn in now.
    QColor color() const;

    // The colour of the ground `widget` and what it holds are drawn on.
    static QColor groundOf(const QWidget* widget);
    // `preferred` where it stands out against `ground` (3 to 1), else black or white.
    static QColor standingOut(const QColor& preferred, const QColor& ground);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KSFocusMark(QWidget* control, ShapeOf shape, QWidget* host);

    // Moves onto the ground around the host and watches the widgets in between.
    void settle();
    // Takes the host's place and visibility.
    void follow();
    // Where the host is, in the mark's coordinates.
    QRect hostRect() const;

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_host;
    // The host and the widgets between it and the mark's parent, whose moves move the host.
    QList<QPointer<QWidget>> m_chain;
    ShapeOf m_shape;
    // False after a click brought the focus.
    bool m_visibleFocus = true;
};

} // namespace ks
