/*
 * Shared helpers for the mail tests: one SMTP relay for the whole process, server settings that
 * point at it or at a dead loopback port, a guard that sets FeedbackMail's server for a scope, the
 * header expected for the running user and host, and a root widget that provides the mail data and
 * the build.
 */
#include "mail_test_support.h"

#include "pkg_simple_runner/services/feedback_mail.h"

#include "pkg_core_ui/utils/platform_util.h"
#include "pkg_state_management/ks_provider.h"

#include <QVBoxLayout>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ks::testing
{

using namespace std::chrono_literals;

SmtpTestPeer& mailPeer()
{
    // A function-local static, so it is started on first use and then shared by every test.
    static SmtpTestPeer peer;
    return peer;
}

ScopedMailServer::ScopedMailServer(SmtpServer server)
{
    FeedbackMail::setServer(std::move(server));
}

ScopedMailServer::~ScopedMailServer()
{
    FeedbackMail::setServer(std::nullopt);
}

SmtpServer peerServer()
{
    return SmtpServer{"127.0.0.1", mailPeer().port(), mailPeer().caFile(), 5s, 5s};
}

SmtpServer deadServer()
{
    // The zeroed address has port 0, so bind takes a free loopback port. getsockname reads that
    // port back, and the socket is closed so that nothing listens there.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(listener);
    return SmtpServer{"127.0.0.1", ntohs(address.sin_port), {}, 2s, 2s};
}

std::string expectedHeader()
{
    // Uses "--" when there is no user name, as logHeader does.
    return "korvel_shop_duplicates_report/0.0.12/" + PlatformUtil::username().value_or("--") + "@"
        + PlatformUtil::localHostname() + " (macos)";
}

NoticeRoot::NoticeRoot(bool withFeedbackData)
{
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    m_navigator = new QStackedWidget(this);
    layout->addWidget(m_navigator);
    // Providers attached to the root, so that widgets below it can find the mail data and the
    // build.
    if (withFeedbackData)
        KSProvider<FeedbackData>([](QObject*) { return std::make_shared<FeedbackData>(kMailData); }, false)
            .attachTo(this);
    KSProvider<KSBuildVersion>([](QObject*) { return std::make_shared<KSBuildVersion>(kMailBuild); }, false)
        .attachTo(this);
}

} // namespace ks::testing
