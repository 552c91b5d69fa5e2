/*
 * Posts a form body over one libcurl easy handle that the constructor sets up once. Each request()
 * resets the reply buffer, sends the body, lets onBody gather the reply, then throws unless the
 * reply parses as a JSON object.
 */
#include "minimal_libcurl_loop.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace ks::bench
{
namespace
{

// libcurl write callback; returning fewer bytes than it was given would abort the transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

} // namespace

MinimalLibcurlLoop::MinimalLibcurlLoop(const std::string& url, const std::string& body)
    : m_url(url)
    , m_body(body)
    , m_easy(curl_easy_init())
{
    m_headers = curl_slist_append(m_headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    // An empty "Expect:" removes the header that libcurl would otherwise add to a POST.
    m_headers = curl_slist_append(m_headers, "Expect:");
    curl_easy_setopt(m_easy, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &m_reply);
}

MinimalLibcurlLoop::~MinimalLibcurlLoop()
{
    curl_easy_cleanup(m_easy);
    // Freed after the handle, which refers to the list.
    curl_slist_free_all(m_headers);
}

void MinimalLibcurlLoop::request()
{
    request(m_body);
}

void MinimalLibcurlLoop::request(const std::string& body)
{
    // Needed because onBody appends.
    m_reply.clear();
    // The size is given explicitly, so libcurl reads the body by length and does not call strlen
    // on it.
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, body.data());
    if (curl_easy_perform(m_easy) != CURLE_OK)
        throw std::runtime_error("the reference request failed");
    if (!nlohmann::json::parse(m_reply).is_object())
        throw std::runtime_error("the reference reply is no JSON object");
}

} // namespace ks::bench
