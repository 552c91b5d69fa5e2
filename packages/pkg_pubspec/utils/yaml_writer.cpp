/*
 * Writes a JSON value as block-style YAML, one line at a time. writeLines picks the form of the
 * root. writeMapping, writeSequence, writeKey, writeNode and writeValue then add to the current
 * line of an Output or start new lines. Output hands each line to the sink only when the next one
 * begins, so later steps can still append to it or mark it. Texts are written plain when
 * isPlainSafe allows, as literal blocks when they hold line feeds and fit, and double-quoted
 * otherwise.
 */
#include "pkg_pubspec/utils/yaml_writer.h"

#include "pkg_pubspec/utils/yaml_scalar_resolver.h"

#include "ks_platform/string_util.h"

#include <cmath>
#include <cstdio>

namespace ks
{

namespace
{

// Characters that YAML reads as a line break or that may not appear unescaped: NEL, LS, PS, BOM.
bool hasSpecialUnicode(const std::string& text)
{
    return text.find("\xC2\x85") != std::string::npos || text.find("\xE2\x80\xA8") != std::string::npos
        || text.find("\xE2\x80\xA9") != std::string::npos || text.find("\xEF\xBB\xBF") != std::string::npos;
}

bool hasControl(const std::string& text, bool allowLineFeedAndTab)
{
    for (unsigned char c : text) {
        // Literal blocks may carry line feeds and tabs as they are, while plain scalars may carry
        // neither.
        if (allowLineFeedAndTab && (c == '\n' || c == '\t'))
            continue;
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

std::string doubleQuoted(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\0':
            out += "\\0";
            continue;
        case '\a':
            out += "\\a";
            continue;
        case '\b':
            out += "\\b";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\v':
            out += "\\v";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case 0x1B:
            out += "\\e";
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            // Any other control byte becomes a two-digit hexadecimal escape: byte 0x01 is written
            // as "\x01".
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else if (text.compare(i, 2, "\xC2\x85") == 0) {
            out += "\\u0085"; // yaml-cpp reads the escape \N as a lone byte
            // The multi-byte matches step i past their extra bytes, so the loop's ++i lands on the
            // next character.
            i += 1;
        } else if (text.compare(i, 3, "\xE2\x80\xA8") == 0) {
            out += "\\L";
            i += 2;
        } else if (text.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += "\\P";
            i += 2;
        } else if (text.compare(i, 3, "\xEF\xBB\xBF") == 0) {
            out += "\\uFEFF";
            i += 2;
        } else {
            // Every other byte is copied unchanged, including the bytes of other multi-byte
            // characters.
            out += char(c);
        }
    }
    return out + "\"";
}

std::string scalarText(const nlohmann::ordered_json& value)
{
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
        // Nothing behind the colon, as the quote removal leaves an empty text: so a manifest
        // writes the same text again once it has been read back.
        return {};
    case nlohmann::ordered_json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case nlohmann::ordered_json::value_t::number_float: {
        const double d = value.get<double>();
        if (std::isnan(d))
            return ".nan";
        if (std::isinf(d))
            return d < 0 ? "-.inf" : ".inf";
        return value.dump();
    }
    case nlohmann::ordered_json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        return YamlWriter::isPlainSafe(text) ? text : doubleQuoted(text);
    }
    case nlohmann::ordered_json::value_t::object:
        // Empty collections go in flow form, since a block collection with no entries has no lines
        // to write.
        return "{}";
    case nlohmann::ordered_json::value_t::array:
        return "[]";
    default:
        return value.dump(); // integers
    }
}

bool isLiteralBlockFit(const std::string& text)
{
    // A text needs a line feed and at least one other character, so a text of line feeds only,
    // such as "\n\n", is double-quoted.
    return text.find('\n') != std::string::npos && text.find_first_not_of('\n') != std::string::npos
        && !hasControl(text, true) && !hasSpecialUnicode(text);
}

} // namespace

// The line being written, handed on once the next one begins.
class YamlWriter::Output
{
public:
    explicit Output(const std::function<void(const Line&)>& sink)
        : m_sink(sink)
    { }

    // Begins a new line of `indent` blanks and `text`, and hands on the one before. The line's
    // buffer is kept from one line to the next.
    Line& newLine(std::size_t indent = 0, std::string_view text = {}, bool blockContent = false)
    {
        finish();
        // assign reuses the buffer the line already holds instead of allocating a new one.
        m_line.text.assign(indent, ' ').append(text);
        m_line.blockContent = blockContent;
        // The flag is reset for each line, and only writeValue sets it again.
        m_line.emptyText = false;
        m_open = true;
        return m_line;
    }
    Line& last() { return m_line; }
    void finish()
    {
        // m_open keeps finish from handing on the same line twice, and keeps an Output that never
        // began a line from handing on anything.
        if (m_open)
            m_sink(m_line);
        m_open = false;
    }

private:
    // Only a reference is held, so the sink must outlive the Output. In writeLines, trimmed is
    // declared before out for this reason.
    const std::function<void(const Line&)>& m_sink;
    Line m_line;
    bool m_open = false;
};

YamlWriter::YamlWriter(int indent)
    : m_indent(indent)
{ }

bool YamlWriter::isPlainSafe(const std::string& text)
{
    // The text must read back as a text, so "true", "1.0", "null" and the empty text are quoted.
    // This also rules out the empty text before front() and back() are read below.
    if (!resolvesToText(text))
        return false;
    // A text that starts with a YAML indicator character or with the "..." document-end marker is
    // quoted.
    if (std::string_view("-?:,[]{}#&*!|>'\"%@`").find(text.front()) != std::string_view::npos
        || text.starts_with("..."))
        return false;
    // Blanks at either end would be trimmed away on reading, and a trailing colon would read as a
    // key.
    if (text.front() == ' ' || text.back() == ' ' || text.back() == ':')
        return false;
    // A ": " inside a text would start a mapping, and a " #" would start a comment.
    if (text.find(": ") != std::string::npos || text.find(" #") != std::string::npos)
        return false;
    return !hasControl(text, false) && !hasSpecialUnicode(text);
}

void YamlWriter::writeLines(const nlohmann::ordered_json& value, const std::function<void(const Line&)>& sink) const
{
    // An empty object or array falls through to the scalar branch, which writes it as "{}" or
    // "[]".
    if (value.is_object() && !value.empty()) {
        Output out(sink);
        writeMapping(value, 0, false, out);
        out.finish();
    } else if (value.is_array() && !value.empty()) {
        Output out(sink);
        writeSequence(value, 0, false, out);
        out.finish();
    } else {
        // A scalar alone: without the blank that would follow a key.
        bool first = true;
        // writeValue puts a blank before a scalar, as it would after a key. Only the first line
        // loses that blank, so 5 is written as "5" and a root block's " |" becomes "|".
        const std::function<void(const Line&)> trimmed = [&](const Line& line) {
            if (first && line.text.starts_with(" ")) {
                Line copy = line;
                copy.text.erase(0, 1);
                sink(copy);
            } else {
                sink(line);
            }
            first = false;
        };
        Output out(trimmed);
        // An empty first line is opened for writeValue to append to.
        out.newLine();
        writeValue(value, 0, 0, out);
        out.finish();
    }
}

std::vector<YamlWriter::Line> YamlWriter::writeLines(const nlohmann::ordered_json& value) const
{
    std::vector<Line> lines;
    writeLines(value, [&](const Line& line) { lines.push_back(line); });
    return lines;
}

std::string YamlWriter::write(const nlohmann::ordered_json& value) const
{
    std::string text;
    writeLines(value, [&](const Line& line) {
        text += line.text;
        text += '\n';
    });
    return text;
}

void YamlWriter::writeMapping(const nlohmann::ordered_json& map, int column, bool firstIndented, Output& out) const
{
    bool first = true;
    for (const auto& [key, value] : map.items()) {
        // With firstIndented set, the first entry goes on the line that already holds its sequence
        // item's "- ".
        if (!(first && firstIndented))
            out.newLine(std::size_t(column));
        first = false;
        writeKey(key, column, out);
        writeNode(value, column + m_indent, out);
    }
}

void YamlWriter::writeKey(const std::string& key, int column, Output& out) const
{
    // A key is never a block: a line feed in it is escaped.
    const bool plain = isPlainSafe(key);
    const std::string quoted = plain ? std::string() : doubleQuoted(key);
    const std::string& keyText = plain ? key : quoted;
    // maxImplicitKeyBytes is measured on the written key, quotes and escapes included.
    if (keyText.size() <= maxImplicitKeyBytes) {
        out.last().text += keyText;
        out.last().text += ':';
    } else {
        // Readers take no longer key before a colon on its line: it goes behind "?", and its value on
        // the next line behind ":".
        out.last().text += "? " + keyText;
        // The ":" line stays open, so writeNode appends a scalar value after it or starts the
        // nested lines below it.
        out.newLine(std::size_t(column), ":");
    }
}

void YamlWriter::writeNode(const nlohmann::ordered_json& value, int column, Output& out) const
{
    if (value.is_object() && !value.empty())
        writeMapping(value, column, false, out);
    else if (value.is_array() && !value.empty())
        writeSequence(value, column, false, out);
    else
        writeValue(value, column, m_indent, out);
}

// Writes a single key line from its own Output. With no value the line ends at the key's colon.
void YamlWriter::writeEntry(const std::string& key,
                            const nlohmann::ordered_json* value,
                            int column,
                            const std::function<void(const Line&)>& sink) const
{
    Output out(sink);
    out.newLine(std::size_t(column));
    writeKey(key, column, out);
    if (value)
        writeNode(*value, column + m_indent, out);
    out.finish();
}

void YamlWriter::writeSequence(const nlohmann::ordered_json& list, int column, bool firstIndented, Output& out) const
{
    bool first = true;
    for (const auto& item : list) {
        if (!(first && firstIndented))
            out.newLine(std::size_t(column));
        first = false;
        out.last().text += "-";
        if (item.is_object() && !item.empty()) {
            out.last().text += " ";
            // A nested collection's lines align with the content after "- ", two columns in.
            writeMapping(item, column + 2, true, out);
        } else if (item.is_array() && !item.empty()) {
            out.last().text += " ";
            writeSequence(item, column + 2, true, out);
        } else {
            // A scalar item sits two columns in, so its block indicator width is 2.
            writeValue(item, column + 2, 2, out);
        }
    }
}

void YamlWriter::writeValue(const nlohmann::ordered_json& value, int column, int indicatorWidth, Output& out) const
{
    if (!value.is_string() || !isLiteralBlockFit(value.get_ref<const std::string&>())) {
        out.last().text += ' ';
        out.last().text += scalarText(value);
        // Marks a line whose value is the empty text, which is written as "" because isPlainSafe
        // rejects it.
        out.last().emptyText = value.is_string() && value.get_ref<const std::string&>().empty();
        return;
    }
    std::string body = value.get<std::string>();
    // Trailing line feeds choose the chomping indicator. None gives "|-", one gives "|", and more
    // give "|+" followed by one empty line for each feed beyond the first. So "a\nb\n\n" becomes
    // "|+", then "a", "b" and one empty line.
    std::size_t trailing = 0;
    while (!body.empty() && body.back() == '\n') {
        body.pop_back();
        ++trailing;
    }
    // The indentation is given explicitly when the first line could not show it.
    const bool indicator = body.front() == ' ' || body.front() == '\n';
    out.last().text += " |" + (indicator ? std::to_string(indicatorWidth) : std::string())
        + (trailing == 0       ? "-"
               : trailing == 1 ? ""
                               : "+");
    for (const std::string& line : splitLines(body))
        out.newLine(line.empty() ? 0 : std::size_t(column), line, true);
    for (std::size_t i = 1; i < trailing; ++i)
        out.newLine(0, {}, true);
}

} // namespace ks
