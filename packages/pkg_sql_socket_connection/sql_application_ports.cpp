/*
 * Names an SqlApplicationPorts value as the enum's name, a dot and the value's name.
 */
#include "pkg_sql_socket_connection/sql_application_ports.h"

namespace ks
{

std::string toString(SqlApplicationPorts value)
{
    switch (value) {
    case SqlApplicationPorts::example:
        break;
    }
    return "SqlApplicationPorts.example";
}

} // namespace ks
