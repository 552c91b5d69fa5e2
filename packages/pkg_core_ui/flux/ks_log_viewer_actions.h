#pragma once

#include "pkg_core_ui/vo/ks_log_info.h"

#include "pkg_flux/ks_action.h"

namespace ks
{

// The two actions of the log store: `add(entry)` appends an entry, `clear()` empties the log.
// The store's own handlers subscribe first, so any other listener finds the store updated.
struct KSLogViewerActions
{
    KSAction<KSLogInfo> add;
    KSAction<void> clear;
};

} // namespace ks
