/*
 * Places each child by its StackPosition instead of with a layout. addChild reparents, shows and
 * raises the child, so later children are drawn on top, then lays all of them out. Resize and
 * layout-request events lay the children out again, and each pass drops children that no longer
 * belong to the stack.
 */
#include "pkg_simple_runner/widgets/positioned_stack.h"

#include <QEvent>

#include <algorithm>

namespace ks
{

PositionedStack::PositionedStack(QWidget* parent)
    : QWidget(parent)
{ }

void PositionedStack::addChild(QWidget* child, StackPosition position)
{
    child->setParent(this);
    m_children.push_back({child, position});
    child->show();
    child->raise();
    relayout();
}

QSize PositionedStack::sizeHint() const
{
    QSize size;
    for (const Entry& entry : m_children) {
        if (entry.child->isHidden())
            continue;
        // The stack's hint is the largest width and the largest height among its visible children,
        // each taken on its own.
        size = size.expandedTo(entry.child->sizeHint());
    }
    return size;
}

void PositionedStack::relayout()
{
    const QRect area = rect();
    for (auto it = m_children.begin(); it != m_children.end();) {
        QWidget* child = it->child;
        if (child->parent() != this) {
            // Taken away or deleted meanwhile.
            it = m_children.erase(it);
            continue;
        }
        const StackPosition& p = it->position;
        const QSize hint = child->sizeHint().expandedTo(child->minimumSize()).boundedTo(child->maximumSize());
        int width = hint.width();
        int height = child->hasHeightForWidth() ? child->heightForWidth(width) : hint.height();
        int x = (area.width() - width) / 2;
        int y = (area.height() - height) / 2;
        // Example: with left 20 and right 20 in a stack 300 wide, the child gets x 20 and width
        // 260 whatever its hint. With only right 20 and a hint 100 wide, it gets x 180.
        if (p.left && p.right) {
            x = *p.left;
            // The width never drops below zero when the two insets exceed the stack's width.
            width = std::max(0, area.width() - *p.left - *p.right);
            if (child->hasHeightForWidth())
                height = child->heightForWidth(width);
        } else if (p.left) {
            x = *p.left;
        } else if (p.right) {
            x = area.width() - *p.right - width;
        }
        if (p.top && p.bottom) {
            y = *p.top;
            height = std::max(0, area.height() - *p.top - *p.bottom);
        } else if (p.top) {
            y = *p.top;
        } else if (p.bottom) {
            y = area.height() - *p.bottom - height;
        }
        child->setGeometry(x, y, width, height);
        ++it;
    }
}

void PositionedStack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool PositionedStack::event(QEvent* event)
{
    // A child's size hint changed, or a child was shown or hidden.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

} // namespace ks
