#pragma once

#include <curl/curl.h>

#include <string>

namespace ks::bench
{

// The reference of the request benchmarks: what a request costs at the least. One libcurl easy
// handle set up once posts the same form body again and again over one kept-alive connection, and
// each reply is parsed as JSON.
class MinimalLibcurlLoop
{
public:
    MinimalLibcurlLoop(const std::string& url, const std::string& body);
    ~MinimalLibcurlLoop();
    MinimalLibcurlLoop(const MinimalLibcurlLoop&) = delete;
    MinimalLibcurlLoop& operator=(const MinimalLibcurlLoop&) = delete;

    // One request; std::runtime_error when it fails or its reply is no JSON object.
    void request();
    // The same with another form body, for replaying a recorded sequence of requests.
    void request(const std::string& body);

private:
    std::string m_url;
    std::string m_body;
    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    std::string m_reply;
};

} // namespace ks::bench
