#include "ks_testing/test_environment.h"

#include <cstdlib>
#include <initializer_list>

namespace ks::testing
{

// Unsets the lower- and upper-case proxy variables; a variable that is not set stays unset.
void isolateTestEnvironment()
{
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
}

} // namespace ks::testing
