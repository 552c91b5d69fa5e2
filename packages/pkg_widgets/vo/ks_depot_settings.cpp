/*
 * Builds the footer's settings: the defaults call into the system each time a function is read,
 * and of() copies settings provided above the object.
 */
#include "pkg_widgets/vo/ks_depot_settings.h"

#include "pkg_core/utils/environment.h"
#include "pkg_core_ui/utils/platform_util.h"
#include "pkg_state_management/ks_provider.h"

namespace ks
{

KSDepotSettings::KSDepotSettings()
    : baseUrl([] { return kPubHostedUrl(); })
    , userName([] { return PlatformUtil::username(); })
    , hostName([] { return PlatformUtil::localHostname(); })
    , httpOptions(HttpOptions::defaults())
{
    // Every other option keeps the library's defaults.
    httpOptions.reuseConnections = false;
}

KSDepotSettings KSDepotSettings::of(const QObject* context)
{
    if (auto provided = KSProvider<KSDepotSettings>::maybeOf(context))
        return *provided;
    return {};
}

} // namespace ks
