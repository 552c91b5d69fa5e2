#include "pkg_widgets/common/ks_log_viewer_accessible.h"

#include "pkg_widgets/common/ks_log_viewer_list.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_painted_part_accessible.h"

#include <QScrollBar>

#include <string>

namespace ks
{
namespace
{

// One row of the list: the entry at a store index, as long as the list shows it.
class LogRowAccessible : public KSPaintedPartAccessible
{
public:
    LogRowAccessible(KSLogViewerList* list, std::size_t index, std::string id)
        : KSPaintedPartAccessible(list)
        , m_index(index)
        , m_id(std::move(id))
    { }

    std::size_t index() const { return m_index; }

    // The row's number in the list, -1 when the list no longer shows this entry.
    int row() const
    {
        if (!list() || m_index < list()->firstEntry())
            return -1;
        const std::size_t row = m_index - list()->firstEntry();
        if (row >= static_cast<std::size_t>(list()->rowCount()))
            return -1;
        return list()->entry(static_cast<int>(row)).id() == m_id ? static_cast<int>(row) : -1;
    }

    bool isValid() const override { return row() >= 0; }

    // A line of a single full stop only separates the parts of a log: it is read as a separator,
    // not as an entry.
    bool isSeparator() const
    {
        const int shown = row();
        return shown >= 0 && list()->entry(shown).message() == ".";
    }

    QString text(QAccessible::Text t) const override
    {
        const int shown = row();
        if (shown < 0)
            return {};
        const KSLogInfo entry = list()->entry(shown);
        if (isSeparator())
            return {};
        switch (t) {
        case QAccessible::Name:
            return QString::fromStdString(entry.message());
        case QAccessible::Description: {
            QString description = QString::fromStdString(entry.time());
            const auto texts = PkgWidgetsText::ofOrEnglish(list());
            if (entry.severity() == ErrorSeverity::error)
                description += QStringLiteral(", ") + texts->logError();
            else if (entry.severity() == ErrorSeverity::warning)
                description += QStringLiteral(", ") + texts->logWarning();
            return description;
        }
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        const int shown = row();
        if (shown < 0)
            return {};
        // From the scrolling surface to the viewport, then to the screen.
        const QRect onSurface = list()->rowRect(shown);
        const QRect inViewport = onSurface.translated(0, -list()->verticalScrollBar()->value());
        return QRect(list()->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

    QAccessible::Role role() const override { return isSeparator() ? QAccessible::Separator : QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        const int shown = row();
        if (shown < 0) {
            state.invalid = true;
            return state;
        }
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

void KSLogViewerListAccessible::rowsChanged(KSLogViewerList* list, int firstNew, bool reordered)
{
    if (!QAccessible::isActive())
        return;
    // A burst of lines is told as one change of the list, not line by line.
    constexpr int kRowsToldOneByOne = 20;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    if (!iface)
        return;
    childrenChanged(iface, firstNew, reordered || list->rowCount() - firstNew > kRowsToldOneByOne);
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

int KSLogViewerListAccessible::childCount() const
{
    return list()->rowCount();
}

QAccessibleInterface* KSLogViewerListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const std::size_t entryIndex = list()->firstEntry() + static_cast<std::size_t>(index);
    return kept(entryIndex, [&] {
        // Kept at about the rows shown: the items of rows gone go before a new one is made.
        if (keptCount() >= static_cast<std::size_t>(childCount()) + 64)
            forgetIf([](std::size_t, QAccessibleInterface* item) { return !item || !item->isValid(); });
        return new LogRowAccessible(list(), entryIndex, list()->entry(index).id());
    });
}

int KSLogViewerListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const LogRowAccessible*>(child);
    return item ? item->row() : -1;
}

QAccessibleInterface* KSLogViewerListAccessible::childAt(int x, int y) const
{
    const QPoint inViewport = list()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!list()->viewport()->rect().contains(inViewport))
        return nullptr;
    const int row = list()->rowAt(inViewport.y() + list()->verticalScrollBar()->value());
    return row >= 0 ? child(row) : nullptr;
}

} // namespace ks
