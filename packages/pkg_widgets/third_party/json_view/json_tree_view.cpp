/*
 * Shows a JSON value as a read-only tree sized to its visible rows. The constructor walks the
 * value through addChildren and addRow, which recurse into each other, adding one row per member
 * or item. sizeHint counts only the rows whose ancestors are all expanded, and the expand and
 * collapse signals make the layout read it again.
 */
#include "pkg_widgets/third_party/json_view/json_tree_view.h"

#include <QHeaderView>

namespace ks
{

namespace
{

// Declared ahead because addRow and addChildren call each other.
void addChildren(QTreeWidgetItem* parent, const nlohmann::ordered_json& value);

QTreeWidgetItem* addRow(QTreeWidgetItem* parent, const QString& key, const nlohmann::ordered_json& value)
{
    auto* item = new QTreeWidgetItem(parent);
    // A container row shows its key and its size, so an object of 3 members under "a" reads "a:
    // {3}"; its contents follow as child rows.
    if (value.is_object())
        item->setText(0, QStringLiteral("%1: {%2}").arg(key).arg(value.size()));
    else if (value.is_array())
        item->setText(0, QStringLiteral("%1: [%2]").arg(key).arg(value.size()));
    else
        item->setText(0, key + QStringLiteral(": ") + JsonTreeView::scalarText(value));
    addChildren(item, value);
    return item;
}

void addChildren(QTreeWidgetItem* parent, const nlohmann::ordered_json& value)
{
    if (value.is_object()) {
        for (const auto& [key, member] : value.items())
            addRow(parent, QString::fromStdString(key), member);
    } else if (value.is_array()) {
        // Array items are keyed by index, so [10, 20] gives the rows "[0]: 10" and "[1]: 20";
        // scalars add no children.
        for (std::size_t i = 0; i < value.size(); ++i)
            addRow(parent, QStringLiteral("[%1]").arg(i), value[i]);
    }
}

} // namespace

JsonTreeView::JsonTreeView(const nlohmann::ordered_json& value, QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);

    // A scalar at the top gets a single row with no key.
    if (value.is_object() || value.is_array())
        addChildren(invisibleRootItem(), value);
    else
        new QTreeWidgetItem(invisibleRootItem(), {scalarText(value)});
    expandAll();
    // Rows grow and shrink when the user opens and closes them.
    connect(this, &QTreeWidget::itemExpanded, this, [this] { updateGeometry(); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this] { updateGeometry(); });
}

QString JsonTreeView::scalarText(const nlohmann::ordered_json& value)
{
    // Strings show their raw text in quotes; other scalars use dump(), giving e.g. 1.5, true or
    // null.
    if (value.is_string())
        return QStringLiteral("\"%1\"").arg(QString::fromStdString(value.get<std::string>()));
    return QString::fromStdString(value.dump());
}

QSize JsonTreeView::sizeHint() const
{
    int rows = 0;
    int width = 0;
    for (QTreeWidgetItemIterator it(const_cast<JsonTreeView*>(this)); *it; ++it) {
        const QTreeWidgetItem* item = *it;
        bool shown = true;
        // A row counts only when every ancestor is expanded; a top-level row has no parent and
        // always counts.
        for (const QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent())
            shown = shown && up->isExpanded();
        if (!shown)
            continue;
        ++rows;
        int depth = 0;
        for (const QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent())
            ++depth;
        // Each row needs one indentation per level plus its text plus 8: depth 1, indentation 20
        // and text 100 give 148.
        width = std::max(width, (depth + 1) * indentation() + fontMetrics().horizontalAdvance(item->text(0)) + 8);
    }
    // The first row's height stands for all rows; when it measures 0, the font's height plus 4 is
    // used.
    const int measured = rows > 0 ? sizeHintForRow(0) : 0;
    const int rowHeight = measured > 0 ? measured : fontMetrics().height() + 4;
    const int frame = 2 * frameWidth();
    return {width + frame, rows * rowHeight + frame};
}

QSize JsonTreeView::minimumSizeHint() const
{
    // Width 0 lets the tree narrow below its text, while its height stays that of every visible
    // row.
    return {0, sizeHint().height()};
}

} // namespace ks
