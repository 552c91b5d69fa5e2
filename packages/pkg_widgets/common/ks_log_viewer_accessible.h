#pragma once

#include "pkg_core_ui/widgets/ks_painted_list_accessible.h"

namespace ks
{

class KSLogViewerList;

// What screen readers see of a log viewer's rows: the list (named "Log" by the viewer) holds one
// list item per row shown, oldest first. An item's name is the entry's message; its description
// the entry's time and, for an error or a warning, that word in the window's language. A row whose
// message is a single full stop separates the parts of the log: it is a separator, without a name.
//
// The rows are painted, not widgets: their items are made when a reader asks for them and kept
// by the store index of their entry, so an item stays the same object while its row is shown. An
// item whose row left the list (older rows making way, or the log cleared) is invalid and is
// dropped the next time the list hands out items. While a run fills the log, the list is busy.
class KSLogViewerListAccessible : public KSPaintedListAccessible
{
public:
    explicit KSLogViewerListAccessible(KSLogViewerList* list);

    // Installs, once per process, the factory that gives every KSLogViewerList this interface.
    static void install();
    // Tells an active screen reader that the rows changed: rows from `firstNew` (a row number) on
    // are new, or, with `reordered`, every row may be another.
    static void rowsChanged(KSLogViewerList* list, int firstNew, bool reordered);

    QAccessible::State state() const override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    KSLogViewerList* list() const;
};

} // namespace ks
