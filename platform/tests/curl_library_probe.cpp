// Loads libcurl as the HTTP client does and says what became of it: the error, and whether the
// library is still open. Run by the platform's tests with a stand-in libcurl first on the library
// path.

#include "ks_platform/curl_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <exception>

int main()
{
    try {
        ks::CurlLibrary::get();
        std::puts("loaded");
    } catch (const std::exception& error) {
        std::puts(error.what());
    }
    std::puts(::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) ? "open" : "closed");
    return 0;
}
