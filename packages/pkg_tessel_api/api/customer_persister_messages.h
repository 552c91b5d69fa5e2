/*
 * Message types for the by-name customer lookup. The parameters set only "name"; the result adds
 * no accessors, so callers read its JSON.
 */
#pragma once

#include "pkg_tessel_api/api/message.h"

#include <string>
#include <vector>

namespace ks
{

class CustomerPersisterGetCustomerByNameParameters : public JsonMessage<Parameters>
{
public:
    void setName(const std::string& value);
};

class CustomerPersisterGetCustomerByNameResult : public JsonMessage<Result>
{ };

} // namespace ks
