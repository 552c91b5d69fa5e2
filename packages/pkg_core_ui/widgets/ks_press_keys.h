#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class QWidget;

namespace ks
{

// The keys that press a control of the kit as a click does, while it has the keyboard focus:
// Return, keypad Enter and Space, alike. A press acts once: the control goes down with the key and
// acts when that key comes up again, so the repeats of a key held down add nothing, and a key that
// went down elsewhere (in a field whose Return moved the focus here, say) acts not when it comes up
// here. Nothing acts while the control is disabled; a key that is down when the control is
// disabled, hides or loses the focus is dropped. The three keys with a modifier other than the
// keypad's, and every other key, stay the control's own.
//
//     KSPressKeys::attach(this, [this] { toggle(); }, [this](bool down) { showPressed(down); });
class KSPressKeys : public QObject
{
public:
    // `press` is what the control does; `down`, when given, hears the control go down and come up
    // again, for a pressed look. Lives as long as `control`.
    static KSPressKeys* attach(QWidget* control, std::function<void()> press, std::function<void(bool)> down = {});
    // A button of Qt's: down while the key is, then clicked, its pressed, released and clicked
    // signals told as a click tells them.
    static KSPressKeys* attach(QAbstractButton* button);

    // A key is down on the control.
    bool isDown() const { return m_key != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KSPressKeys(QWidget* control, std::function<void()> press, std::function<void(bool)> down);

    // The key comes up: acts when `act`.
    void release(bool act);

    QWidget* m_control;
    std::function<void()> m_press;
    std::function<void(bool)> m_down;
    // The key that is down on the control, 0 when none.
    int m_key = 0;
};

} // namespace ks
