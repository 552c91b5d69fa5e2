/*
 * Holds one listener's removal callback and runs it at most once.
 */
#include "pkg_flux/ks_action_subscription.h"

namespace ks
{

KSActionSubscription::KSActionSubscription(std::function<void()> remove)
    : m_remove(std::move(remove))
{ }

void KSActionSubscription::cancel()
{
    if (!m_remove)
        return;
    auto remove = std::move(m_remove);
    // Nulled explicitly because a moved-from function need not be empty.
    m_remove = nullptr;
    remove();
}

} // namespace ks
