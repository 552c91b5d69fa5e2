/*
 * Shows screen readers the progress card and its bars. The card is a group whose description joins
 * the visible, non-empty texts of its message and counters. Each ProgressLine is a progress bar
 * whose value interface gives its current and total while it has a share, and zeros while it only
 * moves.
 */
#include "pkg_simple_runner/widgets/worker_progress_accessible.h"

#include "pkg_simple_runner/widgets/worker_progress.h"

#include "pkg_core_ui/widgets/ks_accessible.h"

#include <QLabel>

namespace ks
{

WorkerProgressAccessible::WorkerProgressAccessible(WorkerProgress* card)
    : QAccessibleWidget(card, QAccessible::Grouping)
{ }

void WorkerProgressAccessible::install()
{
    KSAccessible::install<WorkerProgress, WorkerProgressAccessible>();
    KSAccessible::install<ProgressLine, ProgressLineAccessible>();
}

QString WorkerProgressAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Description)
        return QAccessibleWidget::text(t);
    // What the card shows, top to bottom: its texts are read as one.
    const auto* card = static_cast<const WorkerProgress*>(widget());
    QStringList parts;
    // Read in the order message, secondary counter, main counter. isVisibleTo(card) skips only
    // labels hidden inside the card, so the description holds even while the card itself is
    // hidden.
    for (const QLabel* label : {card->messageLabel(), card->secondaryCounter(), card->mainCounter()}) {
        if (label->isVisibleTo(card) && !label->text().isEmpty())
            parts << label->text();
    }
    return parts.join(QStringLiteral(", "));
}

ProgressLineAccessible::ProgressLineAccessible(ProgressLine* line)
    : QAccessibleWidget(line, QAccessible::ProgressBar)
{ }

ProgressLine* ProgressLineAccessible::line() const
{
    return static_cast<ProgressLine*>(widget());
}

void* ProgressLineAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The value interface is this same object through multiple inheritance; without this cast,
    // readers would find no current or maximum value.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ProgressLineAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Value)
        return QAccessibleWidget::text(t);
    // An indeterminate bar gives an empty value instead of a "0 / 0"-style counter.
    return line()->share() ? WorkerProgress::counter(line()->current(), line()->total()) : QString();
}

QAccessible::State ProgressLineAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // A bar that only moves tells that work goes on, not how far it is.
    state.busy = !line()->share().has_value();
    return state;
}

QVariant ProgressLineAccessible::currentValue() const
{
    return line()->share() ? QVariant(line()->current()) : QVariant(0);
}

QVariant ProgressLineAccessible::maximumValue() const
{
    // While indeterminate, both current and maximum are 0, so the 0 to 0 range carries no share.
    return line()->share() ? QVariant(line()->total()) : QVariant(0);
}

QVariant ProgressLineAccessible::minimumValue() const
{
    return 0;
}

QVariant ProgressLineAccessible::minimumStepSize() const
{
    return 1;
}

} // namespace ks
