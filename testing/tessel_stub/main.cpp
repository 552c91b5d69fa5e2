// tessel_stub: serves a back-end fixture (see tessel_fixture.h) on 127.0.0.1 until interrupted.
//   tessel_stub [--port N] [--delay-ms N] FIXTURE.json
// Prints the port it listens on as the first line of its output.

#include "tessel_stub/tessel_fixture.h"
#include "tessel_stub/tessel_stub_server.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace
{

int usage()
{
    std::cerr << "usage: tessel_stub [--port N] [--delay-ms N] FIXTURE.json\n";
    return 2;
}

bool readNumber(const char* text, long max, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0 && value <= max;
}

} // namespace

int main(int argc, char** argv)
{
    long port = 0;
    long delayMs = 0;
    std::string fixturePath;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc) {
            if (!readNumber(argv[++i], 65535, port))
                return usage();
        } else if (argument == "--delay-ms" && i + 1 < argc) {
            if (!readNumber(argv[++i], 60000, delayMs))
                return usage();
        } else if (fixturePath.empty() && !argument.starts_with("-")) {
            fixturePath = argument;
        } else {
            return usage();
        }
    }
    if (fixturePath.empty())
        return usage();

    // Block the signals before the server's threads start, so that only sigwait sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        auto fixture
            = std::make_shared<ks::testing::TesselFixture>(ks::testing::TesselFixture::readDocument(fixturePath));
        ks::testing::TesselStubServer server(fixture, std::chrono::milliseconds(delayMs),
                                             static_cast<std::uint16_t>(port));
        std::cout << server.port() << std::endl;
        int received = 0;
        sigwait(&signals, &received);
    } catch (const std::exception& error) {
        std::cerr << "tessel_stub: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
