/*
 * Stores the forwarding flag; setting the value it already holds tells nobody.
 */
#include "pkg_simple_runner/providers/can_forward_to_provider.h"

namespace ks
{

void CanForwardToProvider::setCanForwardTo(bool canForwardTo)
{
    if (canForwardTo == m_canForwardTo)
        return;
    m_canForwardTo = canForwardTo;
    notifyListeners();
}

} // namespace ks
