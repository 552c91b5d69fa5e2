#pragma once

#include "pkg_rate_limit/timer_factory.h"

#include <QAccessibleWidget>

#include <chrono>
#include <functional>
#include <mutex>

namespace ks
{

// What a screen reader is to make of a widget whose class does not say it: a painted toggle, a
// tappable area around a picture, a button that shows and hides a part, the window, a notice.
struct KSAccessibleTraits
{
    QAccessible::Role role = QAccessible::Button;
    // What the reader's Press action does (Toggle too, for a toggle); none: no such action. It
    // does nothing while the widget is disabled.
    std::function<void()> press{};
    // A toggle: checkable, and checked while this answers true.
    std::function<bool()> checked{};
    // A control that shows and hides a part: expandable, and expanded while this answers true.
    std::function<bool()> expanded{};
    // The name, read whenever it is asked for, in place of the widget's accessible name.
    std::function<QString()> name{};
    // Busy while this answers true (waiting for an answer, say); none: never busy.
    std::function<bool()> busy{};
};

// The interface that gives a widget such traits. Everything else (description, focus, the parts
// inside) is the widget's as Qt tells it: the accessible description, else the tooltip.
//
//     KSAccessible::attach(this, {.press = [this] { toggle(); }, .checked = [this] { return isDark(); }});
class KSAccessible : public QAccessibleWidget
{
public:
    // Gives `widget` the traits, for as long as it lives. An interface made for it before (Qt makes
    // one while a widget is built when a reader is listening) is replaced.
    static void attach(QWidget* widget, KSAccessibleTraits traits);

    // Tells a listening screen reader that `widget` shows a message to be read out at once.
    static void announce(QWidget* widget);
    // Tells a listening screen reader to read out `text` at once, as a notification about `anchor`
    // that nothing on the screen shows as such (the end of a run, say). Where Qt has no
    // announcements of text, the notification is a part of the anchor's window that shows nothing
    // and takes no room or focus, named with the text: readers hear it as it shows, and can ask for
    // its text for kAnnouncementKept (counted by `timers`), after which it goes. It stays with the
    // window when the anchor goes.
    static void announce(QWidget* anchor, const QString& text, const TimerFactory& timers = qtTimerFactory());
    // A reader asks for what it heard of only once it gets to the event, which at the end of a run
    // (the log, the trail and the focus changing at once) can be seconds behind: long enough for
    // that, not so long that stale news stays in the window.
    static constexpr std::chrono::seconds kAnnouncementKept{10};
    // Tells a listening screen reader that the states set in `changed` of `iface` changed.
    static void stateChanged(QAccessibleInterface* iface, QAccessible::State changed);
    // Tells a listening screen reader that the toggle `widget` was checked or unchecked.
    static void checkedChanged(QWidget* widget);
    // Tells a listening screen reader that the part `widget` shows was shown or hidden.
    static void expandedChanged(QWidget* widget);
    // Tells a listening screen reader that `widget` began or ended being busy.
    static void busyChanged(QWidget* widget);

    // Installs, once per process, the factory that gives every widget of class W the interface
    // `new I(widget)`. Factories installed here come before Qt's own, so W may be a subclass of one
    // of Qt's widgets without a meta-object of its own.
    template <class W, class I>
    static void install()
    {
        static std::once_flag installed;
        std::call_once(installed, [] {
            QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
                if (className == QLatin1String(W::staticMetaObject.className()))
                    if (auto* widget = dynamic_cast<W*>(object))
                        return new I(widget);
                return nullptr;
            });
        });
    }

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    KSAccessible(QWidget* widget, const KSAccessibleTraits& traits);
    static QAccessibleInterface* factory(const QString& className, QObject* object);

    const KSAccessibleTraits& m_traits;
};

} // namespace ks
