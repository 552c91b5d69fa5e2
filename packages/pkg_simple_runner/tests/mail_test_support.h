#pragma once

#include "pkg_simple_runner/vo/feedback_data.h"

#include "pkg_core/vo/ks_build_version.h"

#include "ks_platform/smtp_sender.h"
#include "ks_testing/smtp_test_peer.h"
#include "ks_testing_qt/recorded_notices.h"

#include <QStackedWidget>
#include <QWidget>

#include <chrono>
#include <vector>

namespace ks::testing
{

inline const KSBuildVersion
    kMailBuild("korvel_shop_duplicates_report", "Build 2025-01-07 - 10:56:09", "Revision 27338", "Version 0.0.12");
inline const FeedbackData
    kMailData("no-reply@maker.invalid", "feedback@maker.invalid", {"one@maker.invalid", "two@maker.invalid"});

// The relay of this test process, started at its first use.
SmtpTestPeer& mailPeer();
// Points the feedback and crash mails at `server` for the life of the object.
class ScopedMailServer
{
public:
    explicit ScopedMailServer(SmtpServer server);
    ~ScopedMailServer();
};
// The peer's address, trusting its certificate authority, with short timeouts.
SmtpServer peerServer();
// A loopback address where nothing listens.
SmtpServer deadServer();

// The expected first line of a mail of this process.
std::string expectedHeader();

// A window's root as the feedback button needs it: it shows notices (recorded), provides
// FeedbackData and the build version, and holds a navigator.
class NoticeRoot : public QWidget, public RecordedNotices
{
public:
    explicit NoticeRoot(bool withFeedbackData = true);

    QStackedWidget* navigator() const { return m_navigator; }

private:
    QStackedWidget* m_navigator;
};

} // namespace ks::testing
