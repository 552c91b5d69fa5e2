#pragma once

#include "pkg_core_ui/vo/ks_log_info.h"
#include "pkg_state_management/ks_change_notifier.h"

#include <memory>
#include <vector>

namespace ks
{

class FormParametersProvider;

// One queued job: its form, and the errors and warnings of its last run.
class QueueItemProvider : public KSChangeNotifier
{
public:
    explicit QueueItemProvider(std::shared_ptr<FormParametersProvider> form);

    const std::shared_ptr<FormParametersProvider>& form() const { return m_form; }

    const std::vector<KSLogInfo>& warnings() const { return m_warnings; }
    const std::vector<KSLogInfo>& errors() const { return m_errors; }
    // Replace the list's contents and notify.
    void setWarnings(std::vector<KSLogInfo> warnings);
    void setErrors(std::vector<KSLogInfo> errors);

    bool selected() const { return m_selected; }
    // Stores the flag and notifies.
    void setSelected(bool selected);

private:
    std::shared_ptr<FormParametersProvider> m_form;
    std::vector<KSLogInfo> m_warnings;
    std::vector<KSLogInfo> m_errors;
    bool m_selected = false;
};

} // namespace ks
