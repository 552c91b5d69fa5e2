/*
 * Holds a provider list and attaches every entry to one host, in list order.
 */
#include "pkg_state_management/ks_multi_provider.h"

namespace ks
{

KSMultiProvider::KSMultiProvider(std::vector<KSProviderBase> providers)
    : m_providers(std::move(providers))
{
    // An empty list still places one value, a NullProvider, created with dispose on.
    if (m_providers.empty()) {
        m_providers.push_back(
            KSProvider<detail::NullProvider>([](QObject*) { return std::make_shared<detail::NullProvider>(); }, true));
    }
}

void KSMultiProvider::attachTo(QObject* host) const
{
    for (const auto& provider : m_providers)
        provider.attachTo(host);
}

} // namespace ks
