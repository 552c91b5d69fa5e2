#include "pkg_core_ui/widgets/ks_press_keys.h"

#include "ks_platform/uncaught.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ks
{
namespace
{

bool isPressKey(const QKeyEvent* event)
{
    if (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return false;
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

} // namespace

KSPressKeys* KSPressKeys::attach(QWidget* control, std::function<void()> press, std::function<void(bool)> down)
{
    return new KSPressKeys(control, std::move(press), std::move(down));
}

KSPressKeys* KSPressKeys::attach(QAbstractButton* button)
{
    // Space alone would do the same by the button's own handling; all three keys take this one.
    return attach(
        button, [button] { button->click(); }, [button](bool down) { button->setDown(down); });
}

KSPressKeys::KSPressKeys(QWidget* control, std::function<void()> press, std::function<void(bool)> down)
    : QObject(control)
    , m_control(control)
    , m_press(std::move(press))
    , m_down(std::move(down))
{
    control->installEventFilter(this);
}

bool KSPressKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A disabled control is passed keys only by hand: they stay what Qt makes of them (nothing).
        if (!isPressKey(key) || !m_control->isEnabled())
            return false;
        key->accept();
        if (key->isAutoRepeat())
            return true;
        if (event->type() == QEvent::KeyPress) {
            if (m_key == 0) {
                m_key = key->key();
                if (m_down)
                    m_down(true);
            }
        } else if (key->key() == m_key) {
            release(true);
        }
        return true;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        if (m_key != 0 && (event->type() != QEvent::EnabledChange || !m_control->isEnabled()))
            release(false);
        return false;
    default:
        return false;
    }
}

void KSPressKeys::release(bool act)
{
    m_key = 0;
    // What the control does may take it away.
    const QPointer<KSPressKeys> self(this);
    if (m_down)
        m_down(false);
    if (act && self && m_press)
        guarded(m_press)();
}

} // namespace ks
