#pragma once

#include "pkg_tessel_api/api/customer_persister_messages.h"

#include "ks_platform/stop_token.h"

namespace ks
{

// The back-end operations on customers. Stateless; one instance per thread. Each operation sends
// its parameters and returns the filled result, or fails as vertxRequest() says.
class CustomerPersister
{
public:
    static CustomerPersister& singleton();

    CustomerPersisterGetCustomerByNameResult
    GetCustomerByName(const CustomerPersisterGetCustomerByNameParameters& parameters, StopToken stop = {}) const;
};

} // namespace ks
