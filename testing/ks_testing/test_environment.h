#pragma once

namespace ks::testing
{

// Makes a test process independent of the shell it was started from: libcurl follows the proxy
// variables, which would send the loopback stub servers' requests to a proxy.
void isolateTestEnvironment();

} // namespace ks::testing
