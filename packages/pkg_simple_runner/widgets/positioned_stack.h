#pragma once

#include <QWidget>

#include <optional>
#include <vector>

namespace ks
{

// Where a child of a PositionedStack stands: at the given distances from the stack's edges (an
// absent distance leaves the child at its own size on that axis); with none at all the child is
// centred at its own size.
struct StackPosition
{
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> right;
    std::optional<int> bottom;

    static StackPosition fill() { return {0, 0, 0, 0}; }
    static StackPosition centred() { return {}; }
};

// A view that lays its children over each other, in the order added (the last on top), each at
// its position.
class PositionedStack : public QWidget
{
    Q_OBJECT

public:
    explicit PositionedStack(QWidget* parent = nullptr);

    void addChild(QWidget* child, StackPosition position);
    // Lays the children out again (after a child's size hint changed).
    void relayout();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Entry
    {
        QWidget* child;
        StackPosition position;
    };
    std::vector<Entry> m_children;
};

} // namespace ks
