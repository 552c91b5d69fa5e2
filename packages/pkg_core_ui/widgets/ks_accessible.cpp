#include "pkg_core_ui/widgets/ks_accessible.h"

#include "ks_platform/uncaught.h"

#include <QWidget>

#include <memory>
#include <mutex>

namespace ks
{
namespace
{

const char* const kHolderName = "ksAccessibleTraits";

// Keeps a widget's traits as a child of it, so that they go with it.
class TraitsHolder : public QObject
{
public:
    TraitsHolder(QWidget* widget, KSAccessibleTraits traits)
        : QObject(widget)
        , traits(std::move(traits))
    {
        setObjectName(QString::fromLatin1(kHolderName));
    }

    KSAccessibleTraits traits;
};

TraitsHolder* holderOf(QObject* object)
{
    for (QObject* child : object->children())
        if (child->objectName() == QLatin1String(kHolderName))
            if (auto* holder = dynamic_cast<TraitsHolder*>(child))
                return holder;
    return nullptr;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A message for readers alone: a notification in the window with no size, no focus and no place in
// any layout, named with the message. Qt's Linux bridge passes on a notification that shows, not an
// alert, so it is shown; it goes, hidden first, once its time is up.
class Announcement : public QWidget
{
public:
    Announcement(QWidget* window, const QString& text, const TimerFactory& timers)
        : QWidget(window)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Sized, so that showing it does not give it the size it would like.
        setGeometry(0, 0, 0, 0);
        KSAccessible::attach(this, {.role = QAccessible::Notification, .name = [text] { return text; }});
        m_timer = timers(KSAccessible::kAnnouncementKept, [this] {
            hide();
            deleteLater();
        });
    }

private:
    std::unique_ptr<TimerHandle> m_timer;
};
#endif

} // namespace

KSAccessible::KSAccessible(QWidget* widget, const KSAccessibleTraits& traits)
    : QAccessibleWidget(widget, traits.role)
    , m_traits(traits)
{ }

QAccessibleInterface* KSAccessible::factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    TraitsHolder* holder = holderOf(object);
    return holder ? new KSAccessible(static_cast<QWidget*>(object), holder->traits) : nullptr;
}

void KSAccessible::attach(QWidget* widget, KSAccessibleTraits traits)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&KSAccessible::factory); });
    if (TraitsHolder* holder = holderOf(widget)) {
        holder->traits = std::move(traits);
        return;
    }
    new TraitsHolder(widget, std::move(traits));
    // Qt makes and keeps the interface of a widget whenever a change of it is told (a name set while
    // it is built, say), whether a reader listens or not: one made before this one is dropped.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<KSAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void KSAccessible::announce(QWidget* widget)
{
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void KSAccessible::announce(QWidget* anchor, const QString& text, [[maybe_unused]] const TimerFactory& timers)
{
    if (!anchor || !QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(anchor, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    auto* announcement = new Announcement(anchor->window(), text, timers);
    announcement->show();
    announce(announcement);
#endif
}

void KSAccessible::stateChanged(QAccessibleInterface* iface, QAccessible::State changed)
{
    QAccessibleStateChangeEvent event(iface, changed);
    QAccessible::updateAccessibility(&event);
}

void KSAccessible::checkedChanged(QWidget* widget)
{
    QAccessible::State changed;
    changed.checked = true;
    stateChanged(QAccessible::queryAccessibleInterface(widget), changed);
}

void KSAccessible::expandedChanged(QWidget* widget)
{
    QAccessible::State changed;
    changed.expanded = true;
    stateChanged(QAccessible::queryAccessibleInterface(widget), changed);
}

void KSAccessible::busyChanged(QWidget* widget)
{
    // Asked only while a reader listens: the question makes the interface.
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.busy = true;
    stateChanged(QAccessible::queryAccessibleInterface(widget), changed);
}

QAccessible::Role KSAccessible::role() const
{
    return m_traits.role;
}

QAccessible::State KSAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (m_traits.checked) {
        state.checkable = true;
        state.checked = m_traits.checked();
    }
    if (m_traits.busy)
        state.busy = m_traits.busy();
    if (m_traits.expanded) {
        state.expandable = true;
        state.expanded = m_traits.expanded();
    }
    return state;
}

QString KSAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && m_traits.name)
        return m_traits.name();
    return QAccessibleWidget::text(t);
}

QStringList KSAccessible::actionNames() const
{
    QStringList names;
    if (m_traits.press) {
        names << pressAction();
        if (m_traits.checked)
            names << toggleAction();
    }
    return names + QAccessibleWidget::actionNames();
}

void KSAccessible::doAction(const QString& actionName)
{
    if (m_traits.press && (actionName == pressAction() || (m_traits.checked && actionName == toggleAction()))) {
        // Asked for over the accessibility bus, inside Qt's event handling, which must not be
        // unwound by a failure.
        if (widget()->isEnabled())
            guarded(m_traits.press)();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList KSAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (m_traits.press && actionName == pressAction())
        return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace ks
