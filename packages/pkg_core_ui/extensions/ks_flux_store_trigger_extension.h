#pragma once

#include "pkg_flux/ks_action.h"
#include "pkg_flux/ks_store.h"

#include <type_traits>

namespace ks
{

// Subscribes `onAction` to `action` for the store's whole life: for each payload it runs the
// handler and then triggers the store. The subscription is not kept; a delivery that falls due
// after the store is gone is dropped.
template <class T, class Handler>
void triggerOnActionV2(KSStore& store, KSAction<T>& action, Handler onAction)
{
    if constexpr (std::is_void_v<T>) {
        action.listen([&store, alive = store.lifetime(), onAction] {
            if (alive.expired())
                return;
            onAction();
            store.trigger();
        });
    } else {
        action.listen([&store, alive = store.lifetime(), onAction](const T& payload) {
            if (alive.expired())
                return;
            onAction(payload);
            store.trigger();
        });
    }
}

} // namespace ks
