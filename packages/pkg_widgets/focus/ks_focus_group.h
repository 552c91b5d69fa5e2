#pragma once

#include <QWidget>

namespace ks
{

// Keeps the keyboard focus order of its subtree in build order: Tab moves through the focusable
// widgets inside the group one after the other, in the order they are shown (as their layouts place
// them), however late each was created or added.
class KSFocusGroup : public QWidget
{
    Q_OBJECT

public:
    explicit KSFocusGroup(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

    // The widgets that take the focus with Tab, in tree order.
    QList<QWidget*> focusOrder() const;
    // The same for any subtree: the widgets under `root` that take the focus with Tab, in the
    // order they are shown (as their layouts place them, then the others in the order added).
    static QList<QWidget*> focusOrderOf(const QWidget* root);
    // Moves the keyboard focus from the widget that has it to the next (or, with `next` false, the
    // previous) of `widgets` that can take it with Tab now, round again at the end. False, with the
    // focus left where it is, when the focus is on none of them or fewer than two can take it.
    static bool moveFocusAmong(const QList<QWidget*>& widgets, bool next);

    // Rewrites the focus chain for the group (done by itself when the subtree changes).
    void applyFocusOrder();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleFocusOrder();

    QWidget* m_child;
    bool m_scheduled = false;
};

} // namespace ks
