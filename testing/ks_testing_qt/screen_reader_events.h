#pragma once

#include <QAccessible>
#include <QGuiApplication>
#include <QString>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <vector>

namespace ks::testing
{

// What a screen reader is told while a test listens. Qt tells the accessibility events of its
// widgets only while the platform's accessibility is on, which it turns on when a reader asks, and
// which the offscreen platform never does by itself: this turns it on, as Qt's own tests do, and
// records every event (its kind, and the role and name of what it is about, read as it is told)
// until the object goes, when it is switched off again. One at a time.
class ScreenReaderEvents
{
public:
    struct Event
    {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        // What changed, for a change of state.
        QAccessible::State changed{};
    };

    ScreenReaderEvents()
    {
        current() = this;
        m_previous = QAccessible::installUpdateHandler(&record);
        if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(true);
    }
    ~ScreenReaderEvents()
    {
        if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
        current() = nullptr;
    }
    ScreenReaderEvents(const ScreenReaderEvents&) = delete;
    ScreenReaderEvents& operator=(const ScreenReaderEvents&) = delete;

    const std::vector<Event>& events() const { return m_events; }

    // How often the reader was told that the toggle named `name` was checked or unchecked.
    long checkedChanges(const QString& name) const
    {
        return std::count_if(m_events.begin(), m_events.end(), [&](const Event& event) {
            return event.type == QAccessible::StateChanged && event.changed.checked && event.name == name;
        });
    }

    // Whether the reader was told to read out at once (an alert) a notification whose text begins
    // with `text`.
    bool announced(const QString& text) const
    {
        return std::any_of(m_events.begin(), m_events.end(), [&](const Event& event) {
            return event.type == QAccessible::Alert && event.role == QAccessible::Notification
                && event.name.startsWith(text);
        });
    }

private:
    static ScreenReaderEvents*& current()
    {
        static ScreenReaderEvents* instance = nullptr;
        return instance;
    }

    static void record(QAccessibleEvent* event)
    {
        if (!current())
            return;
        QAccessibleInterface* iface = event->accessibleInterface();
        Event told{event->type(), iface ? iface->role() : QAccessible::NoRole,
                   iface ? iface->text(QAccessible::Name) : QString()};
        if (event->type() == QAccessible::StateChanged)
            told.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        current()->m_events.push_back(told);
    }

    QAccessible::UpdateHandler m_previous = nullptr;
    std::vector<Event> m_events;
};

} // namespace ks::testing
