#pragma once

#include "pkg_local_services/enums/local_service.h"
#include "pkg_local_services/interfaces/abstract_service.h"

#include <functional>
#include <vector>

namespace ks
{

// The check of the local tools an application requires.
class LocalServices
{
public:
    using ServiceFor = std::function<AbstractService&(LocalService)>;

    // Checks every service in order with the process's own services. True when none is missing;
    // otherwise raises one LocalServiceNotPresentException with the hints of all missing ones, each
    // distinct line once. A check that answers false counts as satisfied; any other failure of a
    // check passes out at once.
    static bool require(const std::vector<LocalService>& services);
    // The same with the services that `serviceFor` gives.
    static bool require(const std::vector<LocalService>& services, const ServiceFor& serviceFor);

    // The process's own service that checks a value (pdfToJpg and pdfToJpg2 share one).
    static AbstractService& serviceFor(LocalService service);
};

} // namespace ks
