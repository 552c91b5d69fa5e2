#pragma once

#include <string>

namespace ks
{

// The SQL applications the connector serves. The frame provides it; the connector's port itself is
// fixed (SqlQueryService::port).
enum class SqlApplicationPorts
{
    example,
};

// "SqlApplicationPorts.<name>"
std::string toString(SqlApplicationPorts value);

} // namespace ks
