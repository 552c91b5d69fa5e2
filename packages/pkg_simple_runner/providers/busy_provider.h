#pragma once

#include "pkg_state_management/ks_change_notifier.h"

namespace ks
{

// The window's busy flag: true from a run's start to its end.
class BusyProvider : public KSChangeNotifier
{
public:
    bool busy() const { return m_busy; }
    bool isNotBusy() const { return !m_busy; }
    // Notifies only when the flag changes.
    void setBusy(bool busy);

private:
    bool m_busy = false;
};

} // namespace ks
