/*
 * Sends a GET to the REST address plus "/api/version" through TesselTransport and returns the
 * reply unchanged; the one-argument form reads that address from the locator's IConfiguration.
 */
#include "pkg_tessel_api/services/api_version_service.h"

#include "pkg_tessel_api/api/tessel_transport.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"

#include "ks_platform/service_locator.h"
#include "ks_platform/uri.h"

namespace ks
{

HttpResponse ApiVersionService::getApiVersion(StopToken stop)
{
    return getApiVersion(ServiceLocator::instance().get<IConfiguration>()->restUrl(), std::move(stop));
}

HttpResponse ApiVersionService::getApiVersion(const std::string& restUrl, StopToken stop)
{
    // The path is appended without trimming, so a restUrl ending in "/" yields "//api/version".
    return TesselTransport::send({"GET", Uri::parse(restUrl + "/api/version").toString(), {}, {}}, std::move(stop));
}

} // namespace ks
