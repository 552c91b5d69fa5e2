#pragma once

#include <curl/curl.h>

namespace ks
{

// The libcurl functions the HTTP client and the mail sender use. libcurl is loaded when the first
// of them needs it, not when the program starts: with what it links (TLS, SSH, LDAP, Kerberos and
// compression libraries, some thirty in all) it would otherwise be mapped and bound before the
// first line of the program runs, whether a request is ever made or not.
struct CurlLibrary
{
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_free) free;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_set) url_set;

    // Loads libcurl and runs its global initialisation on the first call, from whichever thread
    // makes it; later calls answer at once. Fails with an ks::Exception naming what is missing
    // when the library or one of the functions cannot be found (libcurl 7.85 or later is needed).
    static const CurlLibrary& get();
};

} // namespace ks
