#pragma once

#include <QWidget>

#include <functional>

namespace ks
{

// A tappable area around a child: a click (press and release inside), or Return, keypad Enter or
// Space while it has the keyboard focus (KSPressKeys), runs `onTap`. Under the pointer, or with
// the focus, it is laid over with the theme's highlight colour; with a focus the keyboard brought
// it shows the kit's focus mark in the colour of text on the page. It shows the pointing-hand
// cursor. Screen readers know it as a button that their Press action taps.
class KSInkWell : public QWidget
{
    Q_OBJECT

public:
    KSInkWell(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // Corner radius of the highlight; half the height or more makes a round end.
    void setRadius(double radius);
    bool isHovered() const { return m_hovered; }

    // Runs `onTap` as a click would.
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* m_child;
    std::function<void()> m_onTap;
    double m_radius = 4;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace ks
