/*
 * Turns a MailMessage into Internet message text after checking its addresses, attachment types,
 * file names and content ids. Header values are kept as plain ASCII where they allow it, and
 * otherwise become RFC 2047 encoded words folded over continuation lines. Every body part is
 * base64 in 76-character lines. The text body stands alone, or sits with the HTML body in
 * multipart/alternative. When there are attachments, that body becomes the first part of a
 * multipart/mixed whose other parts are the attachments, and each multipart gets its own fresh
 * boundary.
 */
#include "ks_platform/mail_message.h"

#include "ks_platform/encoding.h"
#include "ks_platform/exception.h"
#include "ks_platform/smtp_exception.h"
#include "ks_platform/uuid.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <istream>
#include <iterator>
#include <sstream>

namespace ks
{
namespace
{

using Kind = SmtpException::Kind;

constexpr std::string_view kCrLf = "\r\n";

bool isPrintableAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    }
    return true;
}

// A plain address as SMTP carries it without extensions: dot-atom local part, "@", host name.
bool isPlainAddress(std::string_view address)
{
    const auto at = address.rfind('@');
    // The last '@' splits the address. Since '@' is not allowed in the local part, an address
    // holding two of them fails there. At most 254 bytes are allowed.
    if (address.empty() || address.size() > 254 || at == std::string_view::npos || at == 0 || at + 1 == address.size())
        return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    static constexpr std::string_view kLocalSpecials = "!#$%&'*+-/=?^_`{|}~.";
    for (const char c : local) {
        const auto u = static_cast<unsigned char>(c);
        // The u < 0x80 check keeps isalnum from accepting bytes above ASCII that a locale might
        // count as letters.
        if (!(std::isalnum(u) && u < 0x80) && kLocalSpecials.find(c) == std::string_view::npos)
            return false;
    }
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos)
        return false;
    for (const char c : domain) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) && u < 0x80) && c != '-' && c != '.')
            return false;
    }
    return domain.front() != '.' && domain.back() != '.' && domain.find("..") == std::string_view::npos;
}

void requireAddress(const std::string& address, const char* role)
{
    if (!isPlainAddress(address))
        throw SmtpException(Kind::InvalidMessage, std::string("Invalid ") + role + " address \"" + address + "\".");
}

bool isToken(std::string_view text)
{
    static constexpr std::string_view kAllowed = "!#$&^_.+-";
    if (text.empty())
        return false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) && u < 0x80) && kAllowed.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

bool isMediaType(std::string_view text)
{
    const auto slash = text.find('/');
    return slash != std::string_view::npos && isToken(text.substr(0, slash)) && isToken(text.substr(slash + 1));
}

// The length of the longest prefix of `text` of at most `limit` bytes that ends on a UTF-8
// character boundary (a malformed sequence is cut wherever it stands).
std::size_t utf8Cut(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t cut = limit;
    // Steps back over at most three continuation bytes. For example, with limit 36 and byte 36 a
    // continuation of a two-byte character that starts at 35, cut becomes 35.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 && limit - cut < 3)
        --cut;
    // Reaching 0 can only happen when limit is 3 or less; the cut then falls at limit, even inside
    // a character.
    return cut == 0 ? limit : cut;
}

// RFC 2047 encoded words of at most 60 characters, folded onto continuation lines, so that no
// line of a header grows past 76 characters.
std::string encodedWords(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        // 36 bytes give 48 base64 characters, plus the 12 of "=?UTF-8?B?" and "?=": 60 per word.
        const std::size_t take = utf8Cut(text, 36);
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + base64Encode(text.substr(0, take)) + "?=";
        text.remove_prefix(take);
    }
    return out;
}

std::string headerText(const std::string& text)
{
    // Printable ASCII of up to 900 bytes goes out as is, unfolded. Longer text, or text with
    // control or non-ASCII bytes, is encoded.
    if (isPrintableAscii(text) && text.size() <= 900)
        return text;
    return encodedWords(text);
}

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string mailbox(const MailAddress& address)
{
    if (address.name.empty())
        return "<" + address.address + ">";
    // A plain name is quoted with '"' and '\' escaped, so Ann "A" becomes "Ann \"A\"" <a@b>. Names
    // over 200 bytes, or with other bytes, become encoded words.
    const std::string name = isPrintableAscii(address.name) && address.name.size() <= 200 ? quoted(address.name)
                                                                                          : encodedWords(address.name);
    return name + " <" + address.address + ">";
}

std::string addressList(const std::vector<std::string>& addresses)
{
    std::string out;
    for (const std::string& address : addresses) {
        // Each address after the first starts a continuation line, keeping long lists within line
        // limits.
        if (!out.empty())
            out += ",\r\n ";
        out += "<" + address + ">";
    }
    return out;
}

std::string base64Lines(std::string_view bytes)
{
    const std::string encoded = base64Encode(bytes);
    std::string out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    // Each slice of up to 76 characters ends in CRLF. 100 bytes give 136 characters, so two lines
    // of 76 and 60; empty data gives empty text.
    for (std::size_t i = 0; i < encoded.size(); i += 76) {
        out.append(encoded, i, 76);
        out += kCrLf;
    }
    return out;
}

// A file name parameter: quoted when plain, else in RFC 2231 form.
std::string fileNameParameter(std::string_view name, std::string_view parameter)
{
    if (isPrintableAscii(name) && name.find_first_of("\"\\") == std::string_view::npos)
        return std::string(parameter) + "=\"" + std::string(name) + "\"";
    // Text with quotes, backslashes or non-ASCII bytes goes through encodeUriComponent in the RFC
    // 2231 form, e.g. filename*=UTF-8''...
    return std::string(parameter) + "*=UTF-8''" + encodeUriComponent(name);
}

std::string rfc5322Date(std::time_t date)
{
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&date, &local);
    // tm_gmtoff is seconds east of UTC. An offset of -330 minutes prints as -0530.
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    // The modulo keeps both table lookups in range whatever localtime_r leaves in the fields.
    std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday % 7],
                  local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec, offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return text;
}

std::string newBoundary()
{
    // "=_" cannot occur in base64 text, so no part's content can contain the boundary.
    return "=_ks_" + uuidV1();
}

std::string textPart(const std::string& subtype, const std::string& body)
{
    return "Content-Type: text/" + subtype + "; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
        + base64Lines(body);
}

std::string multipart(const std::string& subtype, const std::vector<std::string>& parts)
{
    const std::string boundary = newBoundary();
    // Each call makes a new boundary, so an alternative part nested in a mixed one has a different
    // delimiter.
    std::string out = "Content-Type: multipart/" + subtype + ";\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    for (const std::string& part : parts)
        out += "--" + boundary + "\r\n" + part + "\r\n";
    // The closing delimiter adds "--" after the boundary and ends the multipart.
    return out + "--" + boundary + "--\r\n";
}

std::string attachmentPart(const MailAttachment& attachment)
{
    std::string out = "Content-Type: " + attachment.contentType;
    if (!attachment.fileName.empty())
        out += "; " + fileNameParameter(attachment.fileName, "name");
    // validate has already limited contentType to a media type and disposition to "attachment" or
    // "inline", so neither can add header lines here.
    out += "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: " + attachment.disposition;
    if (!attachment.fileName.empty())
        out += "; " + fileNameParameter(attachment.fileName, "filename");
    out += "\r\n";
    if (!attachment.contentId.empty())
        out += "Content-ID: " + attachment.contentId + "\r\n";
    return out + "\r\n" + base64Lines(attachment.data);
}

} // namespace

MailAttachment MailAttachment::fromStream(
    std::istream& in, std::string contentType, std::string fileName, std::string contentId, std::string disposition)
{
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only bad() fails the read; the bytes read up to the end of the stream are kept.
    if (in.bad())
        throw Exception("The attachment " + fileName + " could not be read.");
    return MailAttachment{bytes.str(), std::move(contentType), std::move(fileName), std::move(contentId),
                          std::move(disposition)};
}

void MailMessage::validate() const
{
    requireAddress(from.address, "sender");
    if (recipients.empty() && ccRecipients.empty())
        throw SmtpException(Kind::InvalidMessage, "The mail has no recipient.");
    for (const std::string& address : recipients)
        requireAddress(address, "recipient");
    for (const std::string& address : ccRecipients)
        requireAddress(address, "copy recipient");
    for (const MailAttachment& attachment : attachments) {
        const std::string name = "The attachment \"" + attachment.fileName + "\"";
        if (!isMediaType(attachment.contentType))
            throw SmtpException(Kind::InvalidMessage, name + " has no valid content type.");
        if (attachment.disposition != "attachment" && attachment.disposition != "inline")
            throw SmtpException(Kind::InvalidMessage, name + " has no valid disposition.");
        // The explicit length of 3 keeps the NUL in the set; a plain string literal would stop
        // before it.
        if (attachment.fileName.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw SmtpException(Kind::InvalidMessage, "An attachment's file name holds a line break.");
        const std::string& id = attachment.contentId;
        // A content id must be "<", printable ASCII without '<', '>' or spaces, then ">". For
        // "<a@b>", the first of those from index 1 is the '>' at 4, the last index. For "<a b>",
        // the space at 2 fails it.
        if (!id.empty()
            && (id.size() < 3 || id.front() != '<' || id.back() != '>' || !isPrintableAscii(id)
                || id.find_first_of("<> ", 1) != id.size() - 1))
            throw SmtpException(Kind::InvalidMessage, name + " has no valid content id.");
    }
}

std::string MailMessage::toMime(const std::string& messageId, std::time_t date) const
{
    // Validation runs before any text is built, so a message that fails yields no partial MIME.
    validate();
    std::string head = "Date: " + rfc5322Date(date) + "\r\n";
    head += "From: " + mailbox(from) + "\r\n";
    if (!recipients.empty())
        head += "To: " + addressList(recipients) + "\r\n";
    if (!ccRecipients.empty())
        head += "Cc: " + addressList(ccRecipients) + "\r\n";
    head += "Message-ID: " + messageId + "\r\n";
    head += "Subject: " + headerText(subject) + "\r\n";
    head += "MIME-Version: 1.0\r\n";

    // With HTML, the plain part comes first, which is the order multipart/alternative readers
    // expect for the simpler version.
    std::string body = html.empty() ? textPart("plain", text)
                                    : multipart("alternative", {textPart("plain", text), textPart("html", html)});
    if (!attachments.empty()) {
        // The body built so far becomes the first part of the mixed message, ahead of the
        // attachments in their given order.
        std::vector<std::string> parts{body};
        for (const MailAttachment& attachment : attachments)
            parts.push_back(attachmentPart(attachment));
        body = multipart("mixed", parts);
    }
    return head + body;
}

} // namespace ks
