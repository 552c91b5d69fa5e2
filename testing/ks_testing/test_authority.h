#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace ks::testing
{

// A throw-away certificate authority for the TLS tests, made in process: its key never leaves the
// object, its certificate is written to `folder`/<stem>.pem for the client to trust. It issues
// server certificates, also for other names and outside their validity, so that each way a
// verification fails can be shown.
class TestAuthority
{
public:
    // A certificate and its key as PEM files.
    struct Issued
    {
        std::filesystem::path certificateFile;
        std::filesystem::path keyFile;
    };

    TestAuthority(std::filesystem::path folder, std::string stem = "ca");
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    // The PEM file of the authority's certificate.
    std::string caFile() const { return m_caFile.string(); }

    // A server certificate for the subject alternative names `altNames` ("IP:127.0.0.1,DNS:localhost"),
    // valid from `validFrom` to `validUntil`, both counted from now, written to `folder`/<stem>.pem
    // with its key in <stem>.key.
    Issued issue(const std::string& stem,
                 const std::string& altNames = "IP:127.0.0.1,DNS:localhost",
                 std::chrono::hours validFrom = std::chrono::hours(-1),
                 std::chrono::hours validUntil = std::chrono::hours(48)) const;

private:
    struct Impl;
    std::filesystem::path m_folder;
    std::filesystem::path m_caFile;
    std::unique_ptr<Impl> m_impl;
};

} // namespace ks::testing
