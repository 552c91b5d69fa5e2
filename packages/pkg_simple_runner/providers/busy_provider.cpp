/*
 * Stores the busy flag, telling listeners only when its value changes.
 */
#include "pkg_simple_runner/providers/busy_provider.h"

namespace ks
{

void BusyProvider::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    notifyListeners();
}

} // namespace ks
