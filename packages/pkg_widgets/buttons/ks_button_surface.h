#pragma once

#include <QAbstractButton>

namespace ks
{

// The clickable part of the kit's buttons, which paint it themselves: it follows the pointer, the
// texts inside keep their own colour, Enter presses it as Space does, and it knows whether the
// keyboard brought the focus.
class KSButtonSurface : public QAbstractButton
{
public:
    explicit KSButtonSurface(QWidget* parent = nullptr);

protected:
    // Focus shows only when the keyboard brought it (not when the window hands it the focus or a
    // click takes it).
    bool keyboardFocus() const { return hasFocus() && m_keyboardFocus; }

    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_keyboardFocus = false;
};

} // namespace ks
