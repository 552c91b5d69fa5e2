#include "pkg_simple_runner/providers/queue_provider.h"

#include "pkg_simple_runner/providers/form_parameters_provider.h"
#include "pkg_simple_runner/providers/queue_item_provider.h"

#include <algorithm>

namespace ks
{

// Keeps the queued jobs and routes a run's errors and warnings to the item whose form has the same
// uuid.
void QueueProvider::clear()
{
    // An empty queue returns without notifying.
    if (m_items.empty())
        return;
    m_items.clear();
    notifyListeners();
}

void QueueProvider::remove(const std::shared_ptr<QueueItemProvider>& item)
{
    // Every item is unselected before the removal, each telling its own listeners.
    for (const auto& each : m_items)
        if (each->selected())
            each->setSelected(false);
    std::erase(m_items, item);
    // Notifies even when `item` was not in the queue.
    notifyListeners();
}

void QueueProvider::setErrors(const FormParametersProvider& form, std::vector<KSLogInfo> errors)
{
    if (auto* item = itemOf(form))
        item->setErrors(std::move(errors));
}

void QueueProvider::setWarnings(const FormParametersProvider& form, std::vector<KSLogInfo> warnings)
{
    if (auto* item = itemOf(form))
        item->setWarnings(std::move(warnings));
}

QueueItemProvider* QueueProvider::itemOf(const FormParametersProvider& form) const
{
    // Matched by uuid rather than by object, the first match winning; items without a form are
    // skipped.
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const auto& item) { return item->form() && item->form()->uuid() == form.uuid(); });
    return it == m_items.end() ? nullptr : it->get();
}

} // namespace ks
