#pragma once

#include "pkg_state_management/ks_change_notifier.h"

namespace ks
{

// Whether the runner may follow a ForwardToEvent. Nothing in the frame sets it.
class CanForwardToProvider : public KSChangeNotifier
{
public:
    bool canForwardTo() const { return m_canForwardTo; }
    // Notifies only when the flag changes.
    void setCanForwardTo(bool canForwardTo);

private:
    bool m_canForwardTo = false;
};

} // namespace ks
