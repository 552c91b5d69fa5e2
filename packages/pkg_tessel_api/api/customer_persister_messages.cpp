/*
 * Writes the customer name to look up under the "name" key of the request's JSON.
 */
#include "pkg_tessel_api/api/customer_persister_messages.h"

namespace ks
{

void CustomerPersisterGetCustomerByNameParameters::setName(const std::string& value)
{
    json().set("name", value);
}

} // namespace ks
