#include "pkg_widgets/common/ks_log_viewer_accessible.h"

#include "pkg_widgets/common/ks_log_viewer_list.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include <QPointer>
#include <QScrollBar>
#include <QWindow>

#include <mutex>
#include <string>

namespace ks
{
namespace
{

// One row of the list: the entry at a store index, as long as the list shows it.
class LogRowAccessible : public QAccessibleInterface
{
public:
    LogRowAccessible(KSLogViewerList* list, std::size_t index, std::string id)
        : m_list(list)
        , m_index(index)
        , m_id(std::move(id))
    { }

    std::size_t index() const { return m_index; }

    // The row's number in the list, -1 when the list no longer shows this entry.
    int row() const
    {
        if (!m_list || m_index < m_list->firstEntry())
            return -1;
        const std::size_t row = m_index - m_list->firstEntry();
        if (row >= static_cast<std::size_t>(m_list->rowCount()))
            return -1;
        return m_list->entry(static_cast<int>(row)).id() == m_id ? static_cast<int>(row) : -1;
    }

    bool isValid() const override { return row() >= 0; }

    // A line of a single full stop only separates the parts of a log: it is read as a separator,
    // not as an entry.
    bool isSeparator() const
    {
        const int shown = row();
        return shown >= 0 && m_list->entry(shown).message() == ".";
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list && m_list->window() ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const int shown = row();
        if (shown < 0)
            return {};
        const KSLogInfo entry = m_list->entry(shown);
        if (isSeparator())
            return {};
        switch (t) {
        case QAccessible::Name:
            return QString::fromStdString(entry.message());
        case QAccessible::Description: {
            QString description = QString::fromStdString(entry.time());
            const auto texts = PkgWidgetsText::ofOrEnglish(m_list);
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
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        const int shown = row();
        if (shown < 0)
            return {};
        // From the scrolling surface to the viewport, then to the screen.
        const QRect onSurface = m_list->rowRect(shown);
        const QRect inViewport = onSurface.translated(0, -m_list->verticalScrollBar()->value());
        return QRect(m_list->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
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
        const QRect viewport(QPoint(0, m_list->verticalScrollBar()->value()), m_list->viewport()->size());
        state.offscreen = !viewport.intersects(m_list->rowRect(shown));
        state.invisible = !m_list->isVisible();
        return state;
    }

private:
    QPointer<KSLogViewerList> m_list;
    std::size_t m_index;
    std::string m_id;
};

QAccessibleInterface* logViewerListFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(KSLogViewerList::staticMetaObject.className()))
        if (auto* list = qobject_cast<KSLogViewerList*>(object))
            return new KSLogViewerListAccessible(list);
    return nullptr;
}

} // namespace

KSLogViewerListAccessible::KSLogViewerListAccessible(KSLogViewerList* list)
    : QAccessibleWidget(list, QAccessible::List)
{ }

KSLogViewerListAccessible::~KSLogViewerListAccessible()
{
    for (const auto& [index, id] : m_rows)
        QAccessible::deleteAccessibleInterface(id);
}

void KSLogViewerListAccessible::install()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(logViewerListFactory); });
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
    if (reordered || list->rowCount() - firstNew > kRowsToldOneByOne) {
        QAccessibleEvent event(list, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
        return;
    }
    for (int row = std::max(firstNew, 0); row < list->rowCount(); ++row) {
        if (QAccessibleInterface* item = iface->child(row)) {
            QAccessibleEvent event(item, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&event);
        }
    }
}

KSLogViewerList* KSLogViewerListAccessible::list() const
{
    return static_cast<KSLogViewerList*>(widget());
}

QAccessible::Role KSLogViewerListAccessible::role() const
{
    return QAccessible::List;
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
    if (const auto found = m_rows.find(entryIndex); found != m_rows.end()) {
        QAccessibleInterface* item = QAccessible::accessibleInterface(found->second);
        if (item && item->isValid())
            return item;
        QAccessible::deleteAccessibleInterface(found->second);
        m_rows.erase(found);
    }
    // Kept at about the rows shown: the items of rows gone go before a new one is made.
    if (m_rows.size() >= static_cast<std::size_t>(childCount()) + 64)
        prune();
    auto* item = new LogRowAccessible(list(), entryIndex, list()->entry(index).id());
    m_rows.emplace(entryIndex, QAccessible::registerAccessibleInterface(item));
    return item;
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

void KSLogViewerListAccessible::prune() const
{
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        QAccessibleInterface* item = QAccessible::accessibleInterface(it->second);
        if (item && item->isValid()) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = m_rows.erase(it);
    }
}

} // namespace ks
