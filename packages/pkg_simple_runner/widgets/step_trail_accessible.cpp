/*
 * Gives screen readers the trail's painted steps as list items. StepTrailAccessible answers the
 * count, children and hit tests from the trail's items and layoutFor, and each StepAccessible
 * reads its label, bounds and state from the trail by place each time it is asked. Step items are
 * made on request through kept and reused per place. After the trail's items change, stepsChanged
 * drops cached steps from `kept` on, clears the selection of the step that was last, and tells
 * readers about the new children.
 */
#include "pkg_simple_runner/widgets/step_trail_accessible.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/widgets/step_trail.h"

#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_painted_part_accessible.h"

namespace ks
{
namespace
{

// One step of the trail, at its place, as long as the trail has a step there.
class StepAccessible : public KSPaintedPartAccessible
{
public:
    StepAccessible(StepTrail* trail, std::size_t place)
        : KSPaintedPartAccessible(trail)
        , m_place(place)
    { }

    std::size_t place() const { return m_place; }
    StepTrail* trail() const { return static_cast<StepTrail*>(owner()); }

    // The last place is the current one: with 3 items, only place 2 has place + 1 == 3.
    bool isCurrent() const { return isValid() && m_place + 1 == trail()->items().size(); }

    // A step can outlive its place when the trail shrinks; every accessor checks this first and
    // answers empty or invalid then.
    bool isValid() const override { return trail() && m_place < trail()->items().size(); }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return QString::fromStdString(trail()->items()[m_place].label);
        if (t == QAccessible::Description && isCurrent())
            return SimpleRunnerText::ofOrEnglish(trail())->currentStep();
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Lays the trail out again at its present width to find this step's piece; chevrons (item
        // -1) never match. Piece rects are widget-local, so the top-left is mapped to screen
        // coordinates.
        for (const StepTrail::Piece& piece : trail()->layoutFor(trail()->width())) {
            if (piece.item == static_cast<int>(m_place))
                return QRect(trail()->mapToGlobal(piece.rect.topLeft()), piece.rect.size());
        }
        return {};
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.readOnly = true;
        state.selectable = true;
        // Only the current step reads as selected, so stepsChanged reports a selection change on
        // the step that used to be last.
        state.selected = isCurrent();
        state.invisible = !trail()->isVisible();
        return state;
    }

private:
    std::size_t m_place;
};

} // namespace

StepTrailAccessible::StepTrailAccessible(StepTrail* trail)
    : KSPaintedListAccessible(trail)
{ }

void StepTrailAccessible::install()
{
    KSAccessible::install<StepTrail, StepTrailAccessible>();
}

void StepTrailAccessible::stepsChanged(StepTrail* trail, std::size_t kept, bool removed)
{
    // Skipped when no reader listens, so no interface is built for nothing.
    if (!QAccessible::isActive())
        return;
    auto* iface = dynamic_cast<StepTrailAccessible*>(QAccessible::queryAccessibleInterface(trail));
    if (!iface)
        return;
    // Cached items at or after `kept` may now stand for other steps, so they are dropped and made
    // again on request.
    iface->forgetIf([kept](std::size_t place, QAccessibleInterface*) { return place >= kept; });
    // The step before the new ones is no longer the current one.
    if (kept > 0 && kept < trail->items().size()) {
        // With kept 2 and the trail now at 4 items, place 1 loses its selection; when nothing was
        // added (kept equals the size), the step at kept - 1 is still current and nothing is sent.
        if (QAccessibleInterface* previous = iface->child(static_cast<int>(kept) - 1)) {
            QAccessible::State changed;
            changed.selected = true;
            KSAccessible::stateChanged(previous, changed);
        }
    }
    childrenChanged(iface, static_cast<int>(kept), removed);
}

StepTrail* StepTrailAccessible::trail() const
{
    return static_cast<StepTrail*>(widget());
}

int StepTrailAccessible::childCount() const
{
    return static_cast<int>(trail()->items().size());
}

QAccessibleInterface* StepTrailAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const auto place = static_cast<std::size_t>(index);
    // Reuses the item cached for this place and builds one only on the first request.
    return kept(place, [&] { return new StepAccessible(trail(), place); });
}

int StepTrailAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* step = dynamic_cast<const StepAccessible*>(child);
    // Steps of another trail, or steps whose place has gone, are not children here.
    return step && step->isValid() && step->trail() == trail() ? static_cast<int>(step->place()) : -1;
}

QAccessibleInterface* StepTrailAccessible::childAt(int x, int y) const
{
    const QPoint local = trail()->mapFromGlobal(QPoint(x, y));
    // Only labels are hit: a point on a chevron or between pieces finds no child.
    for (const StepTrail::Piece& piece : trail()->layoutFor(trail()->width())) {
        if (piece.item >= 0 && piece.rect.contains(local))
            return child(piece.item);
    }
    return nullptr;
}

} // namespace ks
