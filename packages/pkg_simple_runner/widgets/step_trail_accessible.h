#pragma once

#include "pkg_core_ui/widgets/ks_painted_list_accessible.h"

#include <cstddef>

namespace ks
{

class StepTrail;

// What screen readers see of the step trail: a list (named "Steps" by the trail) of its steps in
// order, one list item each, named by the step's label. The last step is the current one: it is
// selected and described as "Current step" in the window's language. The chevrons are drawing
// only.
//
// The steps are painted, not widgets: their items are made when a reader asks for them, one per
// place in the trail, and stay while the trail keeps the steps up to that place.
class StepTrailAccessible : public KSPaintedListAccessible
{
public:
    explicit StepTrailAccessible(StepTrail* trail);

    // Installs, once per process, the factory that gives every StepTrail this interface.
    static void install();
    // Tells a listening screen reader that the steps changed: the first `kept` stayed as they were,
    // the ones after them are new (`removed` tells whether steps beyond them went).
    static void stepsChanged(StepTrail* trail, std::size_t kept, bool removed);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    StepTrail* trail() const;
};

} // namespace ks
