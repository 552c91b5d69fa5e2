#pragma once

#include "pkg_state_management/exceptions/provider_not_found_exception.h"
#include "pkg_state_management/ks_provider.h"

namespace ks
{

// The value of the nearest provider of exactly T seen from `context`; fails with
// ProviderNotFoundException ("Provider not found: T") when there is none.
template <class T>
std::shared_ptr<T> read(const QObject* context)
{
    if (auto value = KSProvider<T>::maybeOf(context))
        return value;
    throw ProviderNotFoundException(typeName<T>());
}

} // namespace ks
