#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>

namespace ks
{

// A part that a widget paints (a line of a log, a step of a trail) as screen readers see it: no
// object or children of its own, in its widget's window, under its widget's interface. Subclasses
// tell what the part is: valid, rect, role, state and text.
class KSPaintedPartAccessible : public QAccessibleInterface
{
public:
    explicit KSPaintedPartAccessible(QWidget* owner);

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }

protected:
    // The widget that paints the part; null once it has gone.
    QWidget* owner() const { return m_owner.data(); }

private:
    QPointer<QWidget> m_owner;
};

} // namespace ks
