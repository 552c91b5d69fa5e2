#pragma once

#include "pkg_core_ui/widgets/ks_painted_list_accessible.h"

#include <cstddef>

namespace ks
{

class KSLogViewerList;

// What screen readers see of a log viewer's rows: the list (named "Log" by the viewer) holds a list
// item for each row in view, oldest first, and for the current line where it is out of view; the
// current line is the focused item while the list has the focus. An item's name reads the entry's
// time, its kind where it is an error or a warning ("Error", "Warning" in the window's language,
// unless the message begins with that word), and its message. A row whose message is a single full
// stop separates the parts of the log: it is a separator, without a name.
//
// A log can hold a hundred thousand lines, and readers walk a list's items one call at a time
// (Orca counts them when it enters the list): the items are the view's, so what a reader costs
// does not grow with the log. They are made when a reader asks for them and kept by the store
// index of their entry, so an item stays the same object while its row is shown; those out of the
// view go once there are many. An item whose row left the list (older rows making way, or the log
// cleared) is invalid. While a run fills the log, the list is busy.
class KSLogViewerListAccessible : public KSPaintedListAccessible
{
public:
    explicit KSLogViewerListAccessible(KSLogViewerList* list);

    // Installs, once per process, the factory that gives every KSLogViewerList this interface.
    static void install();
    // Tells an active screen reader that the rows it is given changed.
    static void rowsChanged(KSLogViewerList* list);
    // Tells an active screen reader that the current line is the focused item.
    static void focusMoved(KSLogViewerList* list);

    QAccessible::State state() const override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    KSLogViewerList* list() const;
    // The rows given to readers: those in view, and the current line out of view (-1: none) and
    // whether it comes before them.
    struct Window
    {
        int first = 0;
        int last = -1;
        int extra = -1;
        bool extraFirst = false;
    };
    Window given() const;
    // The list item of `row` (a row of the list), made when first asked for.
    QAccessibleInterface* item(int row) const;
};

} // namespace ks
