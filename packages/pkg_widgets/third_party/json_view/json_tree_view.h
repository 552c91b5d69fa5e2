#pragma once

#include <nlohmann/json.hpp>

#include <QTreeWidget>

namespace ks
{

// A read-only tree of a JSON value: one row per member or item ("key: value"), objects and lists
// as expandable rows, everything expanded. As tall as its rows, so it needs no scroll bar of its own.
class JsonTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit JsonTreeView(const nlohmann::ordered_json& value, QWidget* parent = nullptr);

    // The text of a scalar as the tree shows it: texts quoted, numbers, true, false and null.
    static QString scalarText(const nlohmann::ordered_json& value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace ks
