#pragma once

#include "pkg_state_management/ks_provider.h"

#include <vector>

namespace ks
{

namespace detail
{
// What an empty KSMultiProvider provides, so that it still places something.
class NullProvider
{ };
} // namespace detail

// A list of providers placed on one host in list order: each create sees the ones before it, and
// a later entry of the same type is the nearer one. An empty list places one NullProvider.
class KSMultiProvider
{
public:
    explicit KSMultiProvider(std::vector<KSProviderBase> providers);

    void attachTo(QObject* host) const;

private:
    std::vector<KSProviderBase> m_providers;
};

} // namespace ks
