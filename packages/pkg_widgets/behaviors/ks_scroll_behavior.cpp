/*
 * Keeps one process-wide map from host widgets to shared behaviours, and of() walks up from a
 * widget to the nearest entry, else a shared default. applyTo turns the drag devices into one
 * QScroller gesture on the view's viewport and records the grabbed kind in a dynamic property, so
 * repeat calls grab nothing new. It then sets overshoot from the physics.
 */
#include "pkg_widgets/behaviors/ks_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QScroller>
#include <QScrollerProperties>
#include <QVariant>

namespace ks
{

namespace
{

// The kind of gesture this behaviour grabbed on a target, as a dynamic property of the target.
const char* const kGrabbedGesture = "ks_scrollGesture";

// Keyed by address; each host's destroyed signal removes its entry, so a later widget at the same
// address inherits nothing.
QHash<const QObject*, std::shared_ptr<const KSScrollBehavior>>& behaviors()
{
    static QHash<const QObject*, std::shared_ptr<const KSScrollBehavior>> map;
    return map;
}

} // namespace

QSet<PointerDeviceKind> KSScrollBehavior::dragDevices() const
{
    return {PointerDeviceKind::touch, PointerDeviceKind::stylus, PointerDeviceKind::invertedStylus,
            PointerDeviceKind::trackpad, PointerDeviceKind::unknown};
}

void KSScrollBehavior::applyTo(QAbstractScrollArea* view, std::optional<KSScrollPhysics> physics) const
{
    if (view == nullptr)
        return;
    QWidget* target = view->viewport();
    const QSet<PointerDeviceKind> devices = dragDevices();
    // The mouse gesture takes touch too: Qt turns unhandled touches into mouse events.
    const auto wanted = devices.contains(PointerDeviceKind::mouse) ? QScroller::LeftMouseButtonGesture
        : devices.contains(PointerDeviceKind::touch)               ? QScroller::TouchGesture
                                                                   : QScroller::ScrollerGestureType(0);
    // Each grab registers a new recognizer with Qt, which keeps the one it replaces: grab once per
    // target and kind, not at every change of the physics.
    const bool grabbed = QScroller::grabbedGesture(target) != Qt::GestureType(0);
    const QVariant held = target->property(kGrabbedGesture);
    // Neither touch nor mouse is in the set: release any grab and forget the kind.
    if (wanted == QScroller::ScrollerGestureType(0)) {
        if (grabbed)
            QScroller::ungrabGesture(target);
        target->setProperty(kGrabbedGesture, QVariant());
    } else if (!grabbed || !held.isValid() || held.toInt() != int(wanted)) {
        QScroller::grabGesture(target, wanted);
        target->setProperty(kGrabbedGesture, int(wanted));
    }
    // QScroller::scroller() would create a scroller, so physics are set only where one already
    // exists.
    if (!QScroller::hasScroller(target))
        return;
    QScroller* scroller = QScroller::scroller(target);
    QScrollerProperties properties = scroller->scrollerProperties();
    // An absent physics is not bouncing, so it clamps, and the horizontal axis never overshoots.
    const bool bouncing = physics == KSScrollPhysics::bouncing;
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(bouncing ? QScrollerProperties::OvershootWhenScrollable
                                                            : QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
}

void KSScrollBehavior::set(QWidget* host, std::shared_ptr<const KSScrollBehavior> behavior)
{
    if (host == nullptr)
        return;
    auto& map = behaviors();
    if (!behavior) {
        map.remove(host);
        return;
    }
    if (!map.contains(host))
        QObject::connect(host, &QObject::destroyed, [host] { behaviors().remove(host); });
    map.insert(host, std::move(behavior));
}

std::shared_ptr<const KSScrollBehavior> KSScrollBehavior::of(const QWidget* widget)
{
    const auto& map = behaviors();
    // Stops at once on an empty map; the first hit up the parent chain wins, so a nearer host
    // overrides its ancestors.
    for (const QObject* object = widget; object != nullptr && !map.isEmpty(); object = object->parent()) {
        const auto found = map.constFind(object);
        if (found != map.constEnd())
            return *found;
    }
    // One default instance, built on first need and shared by every widget with no host above it.
    static const auto standard = std::make_shared<const KSScrollBehavior>();
    return standard;
}

} // namespace ks
