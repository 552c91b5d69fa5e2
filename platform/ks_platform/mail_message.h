#pragma once

#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

namespace ks
{

// A mailbox: the address and, optionally, the name shown for it ("KORVEL" <no-reply@...>).
struct MailAddress
{
    std::string address;
    std::string name;
};

// A file sent with a mail. Its bytes are read whole from a stream when it is made, so the message
// can be sent again or composed more than once.
struct MailAttachment
{
    std::string data;
    std::string contentType; // e.g. "image/png"
    std::string fileName; // e.g. "screenshot.png"
    std::string contentId; // with its angle brackets, e.g. "<screenshot@1.0>"; empty: none
    std::string disposition = "attachment"; // "attachment" or "inline"

    // Reads the stream to its end; fails with a ks::Exception when the stream breaks off.
    static MailAttachment fromStream(std::istream& in,
                                     std::string contentType,
                                     std::string fileName,
                                     std::string contentId = {},
                                     std::string disposition = "attachment");
};

// A mail with a text body, an optional HTML body and attachments. Texts are UTF-8.
struct MailMessage
{
    MailAddress from;
    std::vector<std::string> recipients;
    std::vector<std::string> ccRecipients;
    std::string subject;
    std::string text;
    std::string html; // empty: a text-only mail
    std::vector<MailAttachment> attachments;

    // Fails with an SmtpException (kind InvalidMessage) when the sender or a recipient is not a
    // plain address (local part, "@", domain; no blanks, brackets, quotes or line breaks), when
    // there is no recipient, or when an attachment's type, file name or content id could break
    // the message's structure.
    void validate() const;

    // The message in Internet message format (CRLF line ends, every part base64), as it goes to
    // the relay. `date` is written in the local time zone. Validates first.
    std::string toMime(const std::string& messageId, std::time_t date) const;
};

} // namespace ks
