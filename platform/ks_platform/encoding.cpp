/*
 * Base64, percent and form encodings over raw bytes. The three encoders share percentEncode and
 * differ only in the set of bytes each keeps. The decoders turn "%XX" back through hexValue,
 * decodePercent strictly and decodeFormComponent leniently. Text is handled byte by byte, so each
 * byte of a UTF-8 sequence is encoded on its own.
 */
#include "ks_platform/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ks
{
namespace
{

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHexDigits[] = "0123456789ABCDEF";

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isAlnum(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A byte that is not kept becomes "%" and two upper-case hex digits, high nibble first: 0xE9 gives
// "%E9". The reserve is only a starting size, since each encoded byte takes three characters.
template <class Keep>
std::string percentEncode(std::string_view text, Keep keep)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0x0F];
        }
    }
    return out;
}

} // namespace

std::string base64Encode(std::string_view bytes)
{
    std::string out;
    // Every started group of three bytes yields four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Full groups only; i + 2 < size leaves one or two trailing bytes for the padded cases below.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16)
            | (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One leftover byte fills 8 of 12 bits, giving two characters and "=="; two fill 16 of 18
    // bits, giving three characters and "=". For example "M" (0x4D) encodes as "TQ==".
    if (rest == 1) {
        const std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n
            = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        // An "=" counts as padding only in the last group and only in its third or fourth place;
        // any character after it fails, so "AB=C" and "A===" are turned away.
        const bool last = i + 4 == text.size();
        std::array<int, 4> v{};
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
            } else if (padding > 0) {
                return std::nullopt;
            } else {
                v[k] = base64Value(c);
                if (v[k] < 0)
                    return std::nullopt;
            }
        }
        // Each "=" drops one output byte: "TQ==" has padding 2 and gives only the high byte, "M".
        const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += static_cast<char>((n >> 16) & 0xFF);
        if (padding < 2)
            out += static_cast<char>((n >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(n & 0xFF);
    }
    return out;
}

std::string encodeUriComponent(std::string_view text)
{
    return percentEncode(text, [](unsigned char c) {
        return isAlnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\''
            || c == '(' || c == ')';
    });
}

std::string encodePathSegment(std::string_view text)
{
    static constexpr std::string_view kKeep = "-._~!$&'()*+,;=:@";
    return percentEncode(text, [](unsigned char c) { return isAlnum(c) || kKeep.find(char(c)) != kKeep.npos; });
}

std::string encodeFormComponent(std::string_view text)
{
    std::string out = percentEncode(
        text, [](unsigned char c) { return isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == ' '; });
    // Blanks are kept by percentEncode only so they can become "+" here; a "+" in the text was
    // already encoded as "%2B", so the two stay apart.
    std::replace(out.begin(), out.end(), ' ', '+');
    return out;
}

std::string decodeFormComponent(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> decodePercent(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Unlike decodeFormComponent, a "%" without two hex digits after it fails the whole text,
        // and "+" stays "+".
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = hexValue(text[i + 1]);
        const int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace ks
