/*
 * Runs a Python SMTP peer as a child process and reads back the mail it stores, all inside the
 * temporary directory m_dir. The constructor issues certificates unless the peer is plain, spawns
 * the script with stdout on a pipe and stderr in a log, and waits for a "PORT n" line. mails()
 * parses the numbered JSON files the peer writes. waitForMails polls mails() until enough have
 * arrived. The destructor sends SIGTERM, then SIGKILL if the child has not exited.
 */
#include "ks_testing/smtp_test_peer.h"

#include "ks_testing/test_authority.h"

#include "ks_platform/encoding.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Passed to posix_spawn, so the child inherits the test process's environment.
extern char** environ;

namespace ks::testing
{
namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Reads the whole file through rdbuf; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ReceivedMail toMail(const nlohmann::json& record)
{
    // JSON nulls become empty strings, while at() throws for a missing key.
    auto text = [&](const char* key) {
        const auto& value = record.at(key);
        return value.is_null() ? std::string() : value.get<std::string>();
    };
    ReceivedMail mail;
    mail.mailFrom = text("mail_from");
    mail.rcptTos = record.at("rcpt_tos").get<std::vector<std::string>>();
    mail.tls = record.at("tls").get<bool>();
    mail.raw = text("raw");
    mail.fromName = text("from_name");
    mail.fromAddress = text("from_address");
    mail.to = record.at("to").get<std::vector<std::string>>();
    mail.cc = record.at("cc").get<std::vector<std::string>>();
    mail.subject = text("subject");
    mail.messageId = text("message_id");
    mail.date = text("date");
    mail.text = text("text");
    mail.html = text("html");
    // Attachment data is base64-decoded; data that does not decode is stored as the text "<not
    // base64>".
    for (const auto& part : record.at("attachments")) {
        mail.attachments.push_back({part.at("filename").get<std::string>(), part.at("content_type").get<std::string>(),
                                    part.at("content_id").get<std::string>(), part.at("disposition").get<std::string>(),
                                    base64Decode(part.at("data").get<std::string>()).value_or("<not base64>")});
    }
    return mail;
}

} // namespace

SmtpTestPeer::SmtpTestPeer(bool plain)
{
    // Created before the spawn, so the script finds its output folder.
    fs::create_directories(m_dir.path() / "mail");
    if (!plain)
        makeCertificates();

    // Both ends are close-on-exec. The spawn's dup2 gives the child the write end as stdout, and
    // the duplicate does not carry that flag.
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const std::string errorLog = (m_dir.path() / "peer.log").string();
    // The strings must outlive posix_spawn, because argv points into them.
    std::vector<std::string> arguments
        = {KS_SYSTEM_PYTHON, KS_SMTP_PEER_SCRIPT, "--out", (m_dir.path() / "mail").string(), "--lifetime", "300"};
    if (plain) {
        arguments.push_back("--plain");
    } else {
        arguments.insert(
            arguments.end(),
            {"--cert", (m_dir.path() / "server.pem").string(), "--key", (m_dir.path() / "server.key").string()});
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // stderr goes to peer.log, which is read into the exception message if startup fails.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent closes its write end, so the read returns 0 once the child exits or closes
    // stdout.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        throw std::runtime_error(std::string("cannot start ") + KS_SYSTEM_PYTHON);
    }
    m_pid = pid;

    // Read "PORT <n>\n", for at most 20 s.
    std::string line;
    // Each poll waits only for the milliseconds left before the deadline. The loop stops at a
    // newline, a timeout, end of file, or an error.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (line.find('\n') == std::string::npos) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, int(left.count())) <= 0)
            break;
        char buffer[64];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    // rfind from position 0 tests a prefix. "PORT 2525\n" gives 2525, because atoi stops at the
    // newline.
    if (line.rfind("PORT ", 0) == 0)
        m_port = std::atoi(line.c_str() + 5);
    if (m_port <= 0) {
        // The log is read before the child is killed and reaped. m_pid is then set to -1, so the
        // destructor skips the child.
        const std::string log = readFile(errorLog);
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        throw std::runtime_error("the SMTP test peer did not start: " + log);
    }
}

SmtpTestPeer::~SmtpTestPeer()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // Allows about 2 s (100 checks, 20 ms apart) for the child to exit after SIGTERM, then kills
    // it and waits to reap it.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            return;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

void SmtpTestPeer::makeCertificates()
{
    // Issues the "server" certificate into m_dir, where the constructor's --cert and --key
    // arguments look for server.pem and server.key.
    TestAuthority(m_dir.path()).issue("server");
}

std::vector<ReceivedMail> SmtpTestPeer::mails() const
{
    std::vector<ReceivedMail> mails;
    // Reads 1.json, 2.json and so on up to the first missing number, so any mail after a gap is
    // not read.
    for (int n = 1;; ++n) {
        const fs::path path = m_dir.path() / "mail" / (std::to_string(n) + ".json");
        if (!fs::exists(path))
            break;
        mails.push_back(toMail(nlohmann::json::parse(readFile(path))));
    }
    return mails;
}

std::vector<ReceivedMail> SmtpTestPeer::waitForMails(std::size_t count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        std::vector<ReceivedMail> received = mails();
        // Checks before sleeping, so an already reached count returns at once. At the deadline it
        // returns what it has, even if that is fewer than `count`.
        if (received.size() >= count || std::chrono::steady_clock::now() >= deadline)
            return received;
        std::this_thread::sleep_for(20ms);
    }
}

} // namespace ks::testing
