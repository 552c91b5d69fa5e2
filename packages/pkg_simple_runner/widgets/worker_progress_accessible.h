#pragma once

#include <QAccessibleWidget>

namespace ks
{

class ProgressLine;
class WorkerProgress;

// What screen readers see of the progress card: a group named "Progress" whose description is
// the texts the card shows (the item worked on and the counters), holding those texts and the two
// bars. A bar is a progress bar with its value, from 0 to its total (none while it only moves),
// read when asked for: its changes are not told one by one (a reader would speak each as a bare
// share), the card tells them in words (WorkerProgress::spokenProgress).
class WorkerProgressAccessible : public QAccessibleWidget
{
public:
    explicit WorkerProgressAccessible(WorkerProgress* card);

    // Installs, once per process, the factory that gives the card and its bars these interfaces.
    static void install();

    QString text(QAccessible::Text t) const override;
};

class ProgressLineAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ProgressLineAccessible(ProgressLine* line);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override { }
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    ProgressLine* line() const;
};

} // namespace ks
