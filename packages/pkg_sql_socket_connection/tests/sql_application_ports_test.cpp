/*
 * Checks that toString joins the enum's type name and value name with a dot.
 */
#include "pkg_sql_socket_connection/sql_application_ports.h"

#include <gtest/gtest.h>

TEST(SqlApplicationPorts, PrintsTypeAndValueName)
{
    EXPECT_EQ(ks::toString(ks::SqlApplicationPorts::example), "SqlApplicationPorts.example");
}
