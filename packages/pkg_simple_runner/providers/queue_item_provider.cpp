/*
 * Holds one queued job's form and the error and warning lists of its last run.
 */
#include "pkg_simple_runner/providers/queue_item_provider.h"

#include "pkg_simple_runner/providers/form_parameters_provider.h"

namespace ks
{

QueueItemProvider::QueueItemProvider(std::shared_ptr<FormParametersProvider> form)
    : m_form(std::move(form))
{ }

void QueueItemProvider::setWarnings(std::vector<KSLogInfo> warnings)
{
    m_warnings = std::move(warnings);
    notifyListeners();
}

void QueueItemProvider::setErrors(std::vector<KSLogInfo> errors)
{
    m_errors = std::move(errors);
    notifyListeners();
}

void QueueItemProvider::setSelected(bool selected)
{
    // Unlike the flag providers, every setter here notifies, even when the value is unchanged.
    m_selected = selected;
    notifyListeners();
}

} // namespace ks
