#pragma once

#include <QAccessible>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <string>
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
        // What the event is about, and whether a reader hears of it: Qt passes on only events of
        // an object that has an interface.
        const QObject* object = nullptr;
        bool reachesReaders = false;
        // For a change of text: where, and the text taken out and put in, as the reader is told.
        int position = -1;
        QString removed{};
        QString inserted{};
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

    // Whether the reader was told of a notification whose text begins with `text` as it showed,
    // which is what Qt's Linux bridge passes on of a notification (an alert it drops).
    bool announced(const QString& text) const
    {
        return std::any_of(m_events.begin(), m_events.end(), [&](const Event& event) {
            return event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification
                && event.name.startsWith(text);
        });
    }

    // The names of the notifications the reader was told of as they showed, in turn.
    QStringList notificationsShown() const
    {
        QStringList names;
        for (const Event& event : m_events) {
            if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification)
                names << event.name;
        }
        return names;
    }

    // The names of the notifications that show in the tree of `window` now, as a reader finds them.
    static std::vector<std::string> notificationsIn(QWidget* window)
    {
        std::vector<std::string> names;
        std::vector<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(window)};
        while (!pending.empty()) {
            QAccessibleInterface* part = pending.back();
            pending.pop_back();
            if (!part || part->state().invisible)
                continue;
            if (part->role() == QAccessible::Notification)
                names.push_back(part->text(QAccessible::Name).toStdString());
            for (int i = 0; i < part->childCount(); ++i)
                pending.push_back(part->child(i));
        }
        return names;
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
        told.object = event->object();
        told.reachesReaders = iface != nullptr;
        if (event->type() == QAccessible::TextInserted) {
            const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
            told.position = inserted->changePosition();
            told.inserted = inserted->textInserted();
        } else if (event->type() == QAccessible::TextRemoved) {
            const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
            told.position = removed->changePosition();
            told.removed = removed->textRemoved();
        } else if (event->type() == QAccessible::TextUpdated) {
            const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
            told.position = updated->changePosition();
            told.removed = updated->textRemoved();
            told.inserted = updated->textInserted();
        }
        current()->m_events.push_back(told);
    }

    QAccessible::UpdateHandler m_previous = nullptr;
    std::vector<Event> m_events;
};

} // namespace ks::testing
