/*
 * Implements the customer back-end call by forwarding its parameters, a fixed address and the stop
 * token to vertxRequest, typed by the matching result class.
 */
#include "pkg_tessel_api/api/customer_persister.h"

#include "pkg_tessel_api/api/vertx_request.h"

namespace ks
{

CustomerPersister& CustomerPersister::singleton()
{
    // Constructed once per thread, on that thread's first call.
    thread_local CustomerPersister instance;
    return instance;
}

CustomerPersisterGetCustomerByNameResult
CustomerPersister::GetCustomerByName(const CustomerPersisterGetCustomerByNameParameters& parameters,
                                     StopToken stop) const
{
    return vertxRequest<CustomerPersisterGetCustomerByNameResult>("ks.customer.persister.get.customer.by.name",
                                                                  parameters, true, std::move(stop));
}

} // namespace ks
