#pragma once

#include "ks_platform/http_response.h"
#include "ks_platform/stop_token.h"

#include <string>

namespace ks
{

// The back-end's API level: the body of the reply to GET "<restUrl>/api/version".
class ApiVersionService
{
public:
    // Reads the REST address from the IConfiguration of the calling thread.
    static HttpResponse getApiVersion(StopToken stop = {});
    static HttpResponse getApiVersion(const std::string& restUrl, StopToken stop);
};

} // namespace ks
