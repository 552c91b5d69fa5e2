/*
 * Exposes KSLogViewerList to screen readers as a list whose children are only the rows in view.
 * When the current row is scrolled out of view it is added as one extra child, placed first or
 * last. given() computes this window, and childCount, child, indexOfChild and childAt all
 * translate through it. Row interfaces are cached by store index and remember the entry id, so a
 * row whose entry was trimmed or replaced reports itself invalid instead of naming another entry.
 * The static rowsChanged and focusMoved post children-changed and focus events only while
 * accessibility is active.
 */
#include "pkg_widgets/common/ks_log_viewer_accessible.h"

#include "pkg_widgets/common/ks_log_viewer_list.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_painted_part_accessible.h"

#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

namespace ks
{
namespace
{

// One row of the list: the entry at a store index, as long as the list shows it.
class LogRowAccessible : public KSPaintedPartAccessible
{
public:
    // A row is keyed by store index and entry id, not by row number, which shifts as older entries
    // drop off the front.
    LogRowAccessible(KSLogViewerList* list, std::size_t index, std::string id)
        : KSPaintedPartAccessible(list)
        , m_index(index)
        , m_id(std::move(id))
    { }

    std::size_t index() const { return m_index; }

    // The row's number in the list, -1 when the list no longer shows this entry.
    int row() const
    {
        // An index below firstEntry means the entry was trimmed. For example, with firstEntry 10,
        // index 12 is row 2, valid if rowCount exceeds 2 and the ids match.
        if (!list() || m_index < list()->firstEntry())
            return -1;
        const std::size_t row = m_index - list()->firstEntry();
        if (row >= static_cast<std::size_t>(list()->rowCount()))
            return -1;
        // The id check catches a store index that now holds a different entry.
        return list()->entry(static_cast<int>(row)).id() == m_id ? static_cast<int>(row) : -1;
    }

    bool isValid() const override { return row() >= 0; }

    QString text(QAccessible::Text t) const override
    {
        const int shown = row();
        if (shown < 0 || t != QAccessible::Name || list()->isSeparator(shown))
            return {};
        // Read as it shows, time first, with its kind where only its colour would tell it.
        const KSLogInfo entry = list()->entry(shown);
        const QString message = QString::fromStdString(entry.message());
        QString name = QString::fromStdString(entry.time());
        const auto texts = PkgWidgetsText::ofOrEnglish(list());
        const QString kind = entry.severity() == ErrorSeverity::error ? texts->logError()
            : entry.severity() == ErrorSeverity::warning              ? texts->logWarning()
                                                                      : QString();
        // The kind is added only when the message does not already start with it, so it is not
        // read twice.
        if (!kind.isEmpty() && !message.startsWith(kind))
            name += QStringLiteral(", ") + kind;
        return name + QStringLiteral(", ") + message;
    }

    QRect rect() const override
    {
        const int shown = row();
        if (shown < 0)
            return {};
        // From the scrolling surface to the viewport, then to the screen.
        const QRect onSurface = list()->rowRect(shown);
        // rowRect is in scrolled-surface coordinates, so subtracting the scroll value gives
        // viewport coordinates: a row at y 400 with scroll 350 sits at y 50.
        const QRect inViewport = onSurface.translated(0, -list()->verticalScrollBar()->value());
        return QRect(list()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

    // A line of a single full stop only separates the parts of a log: it is read as a separator,
    // not as an entry.
    QAccessible::Role role() const override
    {
        const int shown = row();
        // A row the list no longer shows still reports ListItem.
        return shown >= 0 && list()->isSeparator(shown) ? QAccessible::Separator : QAccessible::ListItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        const int shown = row();
        if (shown < 0) {
            state.invalid = true;
            return state;
        }
        if (!list()->isSeparator(shown)) {
            state.focusable = true;
            // Separators are never focusable, so a reader never lands on them as the current line.
            state.focused = shown == list()->currentRow() && list()->hasFocus();
        }
        // The visible viewport is expressed in surface coordinates so it compares directly with
        // rowRect.
        const QRect viewport(QPoint(0, list()->verticalScrollBar()->value()), list()->viewport()->size());
        state.offscreen = !viewport.intersects(list()->rowRect(shown));
        state.invisible = !list()->isVisible();
        return state;
    }

private:
    KSLogViewerList* list() const { return static_cast<KSLogViewerList*>(owner()); }

    std::size_t m_index;
    std::string m_id;
};

} // namespace

KSLogViewerListAccessible::KSLogViewerListAccessible(KSLogViewerList* list)
    : KSPaintedListAccessible(list)
{ }

void KSLogViewerListAccessible::install()
{
    KSAccessible::install<KSLogViewerList, KSLogViewerListAccessible>();
}

void KSLogViewerListAccessible::rowsChanged(KSLogViewerList* list)
{
    // Without active assistive technology no interface is queried or built.
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list))
        childrenChanged(iface, 0, true);
}

void KSLogViewerListAccessible::focusMoved(KSLogViewerList* list)
{
    if (!QAccessible::isActive() || list->currentRow() < 0)
        return;
    auto* iface = dynamic_cast<KSLogViewerListAccessible*>(QAccessible::queryAccessibleInterface(list));
    // item() is used rather than child(), because the current row may be the extra one outside the
    // window.
    if (QAccessibleInterface* line = iface ? iface->item(list->currentRow()) : nullptr) {
        QAccessibleEvent event(line, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

QAccessible::State KSLogViewerListAccessible::state() const
{
    QAccessible::State state = KSPaintedListAccessible::state();
    state.busy = list()->isBusy();
    return state;
}

KSLogViewerList* KSLogViewerListAccessible::list() const
{
    return static_cast<KSLogViewerList*>(widget());
}

KSLogViewerListAccessible::Window KSLogViewerListAccessible::given() const
{
    Window window;
    // first greater than last means no row is in view.
    std::tie(window.first, window.last) = list()->rowsInView();
    const int current = list()->currentRow();
    if (current >= 0 && (current < window.first || current > window.last)) {
        window.extra = current;
        // The extra comes first when the current row is above the window, or when the window is
        // empty, where it is the only child. With window 5..9, current 2 is child 0 and current 12
        // is child 5.
        window.extraFirst = window.first > window.last || current < window.first;
    }
    return window;
}

int KSLogViewerListAccessible::childCount() const
{
    const Window shown = given();
    // With window 5..9 and an extra row, the count is 5 + 1 = 6.
    return std::max(shown.last - shown.first + 1, 0) + (shown.extra >= 0 ? 1 : 0);
}

QAccessibleInterface* KSLogViewerListAccessible::child(int index) const
{
    const Window shown = given();
    const int inView = std::max(shown.last - shown.first + 1, 0);
    if (index < 0 || index >= inView + (shown.extra >= 0 ? 1 : 0))
        return nullptr;
    if (shown.extra >= 0) {
        // With window 5..9 and extra 2 first, index 0 gives row 2 and index 1 gives row 5; with
        // extra 12 last, index 5 gives row 12.
        if (index == (shown.extraFirst ? 0 : inView))
            return item(shown.extra);
        if (shown.extraFirst)
            --index;
    }
    return item(shown.first + index);
}

QAccessibleInterface* KSLogViewerListAccessible::item(int row) const
{
    // Keyed by store index, so a cached interface still finds its entry after rows are trimmed
    // from the front.
    const std::size_t entryIndex = list()->firstEntry() + static_cast<std::size_t>(row);
    return kept(entryIndex, [&] {
        // Kept for the rows readers are given, and a few more: those gone from the log and those
        // out of view go before a new one is made.
        const Window shown = given();
        // The cache is pruned only once it reaches the child count plus 64. Null and invalid
        // interfaces are dropped, along with those outside the window that are not the extra row.
        if (keptCount() >= static_cast<std::size_t>(childCount()) + 64) {
            const auto first = static_cast<std::int64_t>(list()->firstEntry());
            forgetIf([&](std::size_t key, QAccessibleInterface* kept) {
                // Signed arithmetic: a key below firstEntry gives a negative row instead of
                // wrapping around.
                const std::int64_t keptRow = static_cast<std::int64_t>(key) - first;
                return !kept || !kept->isValid()
                    || ((keptRow < shown.first || keptRow > shown.last) && keptRow != shown.extra);
            });
        }
        return new LogRowAccessible(list(), entryIndex, list()->entry(row).id());
    });
}

int KSLogViewerListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* line = dynamic_cast<const LogRowAccessible*>(child);
    const int row = line ? line->row() : -1;
    if (row < 0)
        return -1;
    const Window shown = given();
    const int inView = std::max(shown.last - shown.first + 1, 0);
    // The extra row is checked before the window range, since it lies outside it.
    if (row == shown.extra)
        return shown.extraFirst ? 0 : inView;
    if (row < shown.first || row > shown.last)
        return -1;
    // Rows in view shift by one when the extra row is placed first.
    return row - shown.first + (shown.extra >= 0 && shown.extraFirst ? 1 : 0);
}

QAccessibleInterface* KSLogViewerListAccessible::childAt(int x, int y) const
{
    const QPoint inViewport = list()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!list()->viewport()->rect().contains(inViewport))
        return nullptr;
    // rowAt takes a surface y, so the scroll offset is added back.
    const int row = list()->rowAt(inViewport.y() + list()->verticalScrollBar()->value());
    const Window shown = given();
    // Only rows in view are hit; the extra current row is off screen.
    return row >= shown.first && row <= shown.last ? item(row) : nullptr;
}

QAccessibleInterface* KSLogViewerListAccessible::focusChild() const
{
    const int current = list()->currentRow();
    // A focus child exists only while the list has the focus and a current row.
    return list()->hasFocus() && current >= 0 ? item(current) : nullptr;
}

} // namespace ks
