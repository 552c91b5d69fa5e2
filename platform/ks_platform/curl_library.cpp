#include "ks_platform/curl_library.h"

#include "ks_platform/exception.h"

#include <dlfcn.h>

#include <string>

namespace ks
{
namespace
{

#if defined(__APPLE__)
constexpr const char* kLibraryName = "libcurl.4.dylib";
#else
constexpr const char* kLibraryName = "libcurl.so.4";
#endif

template <typename Function>
void resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function)
        throw Exception(std::string("libcurl lacks the function ") + name + " (libcurl 7.85 or later is needed).");
}

CurlLibrary load()
{
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        throw Exception(std::string("libcurl cannot be loaded: ") + (reason ? reason : kLibraryName));
    }
    CurlLibrary curl{};
    decltype(&::curl_global_init) globalInit = nullptr;
    try {
        resolve(library, "curl_easy_cleanup", curl.easy_cleanup);
        resolve(library, "curl_easy_getinfo", curl.easy_getinfo);
        resolve(library, "curl_easy_init", curl.easy_init);
        resolve(library, "curl_easy_setopt", curl.easy_setopt);
        resolve(library, "curl_easy_strerror", curl.easy_strerror);
        resolve(library, "curl_free", curl.free);
        resolve(library, "curl_multi_add_handle", curl.multi_add_handle);
        resolve(library, "curl_multi_cleanup", curl.multi_cleanup);
        resolve(library, "curl_multi_info_read", curl.multi_info_read);
        resolve(library, "curl_multi_init", curl.multi_init);
        resolve(library, "curl_multi_perform", curl.multi_perform);
        resolve(library, "curl_multi_poll", curl.multi_poll);
        resolve(library, "curl_multi_remove_handle", curl.multi_remove_handle);
        resolve(library, "curl_multi_wakeup", curl.multi_wakeup);
        resolve(library, "curl_slist_append", curl.slist_append);
        resolve(library, "curl_slist_free_all", curl.slist_free_all);
        resolve(library, "curl_url", curl.url);
        resolve(library, "curl_url_cleanup", curl.url_cleanup);
        resolve(library, "curl_url_get", curl.url_get);
        resolve(library, "curl_url_set", curl.url_set);
        resolve(library, "curl_global_init", globalInit);
    } catch (...) {
        // Its initialisation has not run: a library that lacks a function is unloaded again.
        ::dlclose(library);
        throw;
    }
    // From here on it is kept for the life of the process: libcurl and OpenSSL, once initialised,
    // cannot be unloaded safely.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw Exception("libcurl could not be initialised.");
    return curl;
}

} // namespace

const CurlLibrary& CurlLibrary::get()
{
    // A load that throws leaves the static unmade, so the next call tries again: the library may
    // have been installed since.
    static const CurlLibrary library = load();
    return library;
}

} // namespace ks
