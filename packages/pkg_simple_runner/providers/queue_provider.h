#pragma once

#include "pkg_core_ui/vo/ks_log_info.h"
#include "pkg_state_management/ks_change_notifier.h"

#include <memory>
#include <vector>

namespace ks
{

class FormParametersProvider;
class QueueItemProvider;

// The frame's queue of jobs, empty at start.
class QueueProvider : public KSChangeNotifier
{
public:
    using Items = std::vector<std::shared_ptr<QueueItemProvider>>;

    Items& items() { return m_items; }
    const Items& items() const { return m_items; }
    bool isEmpty() const { return m_items.empty(); }

    // Empties the queue; notifies when it held items.
    void clear();
    // Unselects every selected item (each notifying), then removes `item` and notifies.
    void remove(const std::shared_ptr<QueueItemProvider>& item);
    // The first item whose form has the uuid of `form` gets the list; without one nothing happens.
    void setErrors(const FormParametersProvider& form, std::vector<KSLogInfo> errors);
    void setWarnings(const FormParametersProvider& form, std::vector<KSLogInfo> warnings);

private:
    QueueItemProvider* itemOf(const FormParametersProvider& form) const;

    Items m_items;
};

} // namespace ks
