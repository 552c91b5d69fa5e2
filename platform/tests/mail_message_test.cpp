/*
 * Tests MailMessage::toMime, which renders a message as MIME text. It checks the headers for
 * sender, recipients, subject and message id. It checks that every line ends in CRLF and is at
 * most 78 characters, with non-ASCII headers written as encoded words. A message without
 * attachments is multipart/alternative, and one with an attachment is multipart/mixed. Values that
 * could inject headers or break address syntax make toMime throw SmtpException of kind
 * InvalidMessage.
 */
#include "ks_platform/mail_message.h"
#include "ks_platform/smtp_exception.h"

#include <gtest/gtest.h>

#include <sstream>

using ks::MailAttachment;
using ks::MailMessage;
using ks::SmtpException;

namespace
{

// A valid base message with one To, two Cc addresses, and both text and HTML bodies but no
// attachments. Each refusal case changes one field of it.
MailMessage sample()
{
    MailMessage message;
    message.from = {"no-reply@maker.invalid", "korvel_shop_duplicates_report"};
    message.recipients = {"feedback@maker.invalid"};
    message.ccRecipients = {"a@maker.invalid", "b@maker.invalid"};
    message.subject = "[FEEDBACK] korvel_shop_duplicates_report 0.0.12";
    message.text = "line\r\n";
    message.html = "<p>line</p>";
    return message;
}

// Splits on CRLF only, so a bare LF stays inside a line. "a\r\nb" gives {"a","b"}, and "a\r\n"
// gives just {"a"}, because the loop stops once start reaches the size.
std::vector<std::string> linesOf(const std::string& mime)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < mime.size()) {
        const auto end = mime.find("\r\n", start);
        // When end is npos, end - start wraps around, and substr clamps the length to the rest of
        // the string.
        lines.push_back(mime.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

} // namespace

TEST(MailMessage, HeadersNameSenderRecipientsAndSubject)
{
    const std::string mime = sample().toMime("<id@maker.invalid>", 0);
    EXPECT_NE(mime.find("\r\nFrom: \"korvel_shop_duplicates_report\" <no-reply@maker.invalid>\r\n"), std::string::npos);
    EXPECT_NE(mime.find("\r\nTo: <feedback@maker.invalid>\r\n"), std::string::npos);
    // Several Cc addresses are folded: each later one goes on a continuation line that starts with
    // a blank.
    EXPECT_NE(mime.find("\r\nCc: <a@maker.invalid>,\r\n <b@maker.invalid>\r\n"), std::string::npos);
    EXPECT_NE(mime.find("\r\nSubject: [FEEDBACK] korvel_shop_duplicates_report 0.0.12\r\n"), std::string::npos);
    EXPECT_NE(mime.find("\r\nMessage-ID: <id@maker.invalid>\r\n"), std::string::npos);
    EXPECT_NE(mime.find("multipart/alternative"), std::string::npos);
    EXPECT_EQ(mime.find("multipart/mixed"), std::string::npos);
    // rfind with position 0 only matches at the start, so this checks that Date is the first
    // header.
    EXPECT_EQ(mime.rfind("Date: ", 0), 0u);
}

TEST(MailMessage, EveryLineEndsInCrLfAndStaysShort)
{
    MailMessage message = sample();
    // Over 300 characters with UTF-8 bytes, so the subject must be both encoded and folded to stay
    // within 78 characters.
    message.subject = std::string(300, 'x') + " \xC3\xA9t\xC3\xA9"; // long, and not ASCII
    message.from.name = "Kor\"vel\xE2\x84\xA2";
    // A 5000-character line must be broken up, and the bare LFs must come out as CRLF.
    message.text = std::string(5000, 'a') + "\nbare line feed\n";
    // 3000 bytes of binary data for the attachment, whose encoded body must also keep to short
    // lines.
    std::istringstream png(std::string(3000, '\x89'));
    message.attachments.push_back(MailAttachment::fromStream(png, "image/png", "screenshot.png", "<screenshot@1.0>"));
    const std::string mime = message.toMime("<id@maker.invalid>", 0);
    for (std::size_t i = 0; i < mime.size(); ++i) {
        if (mime[i] == '\n') {
            // Any LF not preceded by CR fails at once; ASSERT stops at the first offending byte
            // instead of reporting thousands.
            ASSERT_TRUE(i > 0 && mime[i - 1] == '\r') << "bare line feed at " << i;
        }
    }
    for (const std::string& line : linesOf(mime))
        EXPECT_LE(line.size(), 78u) << line;
    EXPECT_NE(mime.find("Subject: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(mime.find("From: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(mime.find("multipart/mixed"), std::string::npos);
    EXPECT_NE(mime.find("Content-ID: <screenshot@1.0>\r\n"), std::string::npos);
    EXPECT_NE(mime.find("Content-Disposition: attachment; filename=\"screenshot.png\"\r\n"), std::string::npos);
}

TEST(MailMessage, RefusesWhatWouldBreakTheMessage)
{
    // Names a case and holds a captureless lambda, as a function pointer, that spoils one part of
    // the sample.
    struct Case
    {
        const char* what;
        void (*change)(MailMessage&);
    };
    const Case cases[] = {
        {"sender with a line break", [](MailMessage& m) { m.from.address = "a@b\r\nBcc: x@y"; }},
        {"sender without domain", [](MailMessage& m) { m.from.address = "no-reply@"; }},
        {"sender with blank", [](MailMessage& m) { m.from.address = "no reply@maker.invalid"; }},
        {"recipient in brackets", [](MailMessage& m) { m.recipients = {"<x@maker.invalid>"}; }},
        {"copy recipient with comma", [](MailMessage& m) { m.ccRecipients = {"x@maker.invalid,y@maker.invalid"}; }},
        {"no recipient", [](MailMessage& m) { m.recipients.clear(), m.ccRecipients.clear(); }},
        {"attachment type",
         [](MailMessage& m) {
             // A CRLF in the content type would start a new header line inside the attachment
             // part.
             m.attachments.push_back({"x", "image/png\r\nX: y", "a.png", ""});
         }},
        {"attachment id",
         [](MailMessage& m) {
             // The attachment fields are, in order, data, content type, file name and content id.
             // Here the content id contains a blank.
             m.attachments.push_back({"x", "image/png", "a.png", "a b"});
         }},
        {"attachment name",
         [](MailMessage& m) {
             // A line break in the file name would end the Content-Disposition header early.
             m.attachments.push_back({"x", "image/png", "a\r\n.png", ""});
         }},
    };
    // Each case starts from a fresh sample, so exactly one field is invalid when toMime runs.
    for (const Case& c : cases) {
        MailMessage message = sample();
        c.change(message);
        try {
            message.toMime("<id@maker.invalid>", 0);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const SmtpException& e) {
            // Any SmtpException counts as caught, but it must be of the invalid-message kind, not
            // another failure.
            EXPECT_EQ(e.kind(), SmtpException::Kind::InvalidMessage) << c.what;
        }
    }
}
