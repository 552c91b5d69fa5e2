#include "pkg_core_ui/widgets/ks_held_keys.h"

#include <QApplication>
#include <QKeyEvent>

namespace ks
{

KSHeldKeys::KSHeldKeys()
    : QObject(qApp)
{
    qApp->installEventFilter(this);
}

KSHeldKeys& KSHeldKeys::instance()
{
    static KSHeldKeys* watcher = new KSHeldKeys;
    return *watcher;
}

bool KSHeldKeys::isRepeat(const QKeyEvent* press)
{
    return instance().judge(press).repeat;
}

const KSHeldKeys::Verdict& KSHeldKeys::judge(const QKeyEvent* press)
{
    if (m_last.event == press && m_last.key == press->key() && m_last.at == press->timestamp())
        return m_last;
    Key& key = m_keys[press->key()];
    // A time stamp of 0 is none: a press made by the program itself.
    const bool atRelease = key.released && press->timestamp() != 0 && key.releasedAt == press->timestamp();
    const bool repeat = press->isAutoRepeat() || key.down || atRelease;
    key.down = true;
    m_last = Verdict{press, press->key(), press->timestamp(), repeat};
    return m_last;
}

bool KSHeldKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        judge(static_cast<const QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease: {
        const auto* release = static_cast<const QKeyEvent*>(event);
        Key& key = m_keys[release->key()];
        key.down = false;
        key.released = true;
        key.releasedAt = release->timestamp();
        m_last = {};
        break;
    }
    case QEvent::ApplicationDeactivate:
        // A key let go in another program's window is never heard of here.
        m_keys.clear();
        m_last = {};
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ks
