#include "ks_platform_qt/ini_file_edit.h"

#include <QStringEncoder>

#include <optional>

namespace ks
{
namespace
{

// How QSettings sorts the bytes of an INI file: blanks it skips at the start of a line, and the
// bytes that end a line, quote, escape or split a key from its value.
constexpr unsigned char kSpace = 1;
constexpr unsigned char kSpecial = 2;

unsigned char traitsOf(char c)
{
    switch (c) {
    case '\t':
    case ' ':
        return kSpace;
    case '\n':
    case '\r':
        return kSpace | kSpecial;
    case '"':
    case ';':
    case '=':
    case '\\':
        return kSpecial;
    default:
        return 0;
    }
}

// One line as QSettings reads it: the bytes [start, end), and where its first "=" outside quotes
// is (-1 for none). Such a line may run over several lines of the file (quotes, a backslash at the
// end), and ends before a comment.
struct IniLine
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
};

// The next line from `pos` on, read as QSettings reads it, which `pos` then follows; none at the
// end of the file. Comment lines and blanks are passed over.
std::optional<IniLine> readLine(QByteArrayView data, qsizetype& pos)
{
    const qsizetype size = data.size();
    IniLine line;
    bool inQuotes = false;
    qsizetype start = pos;
    while (start < size && (traitsOf(data[start]) & kSpace))
        ++start;
    qsizetype i = start;
    bool ended = false;
    while (i < size && !ended) {
        const char c = data[i++];
        if (!(traitsOf(c) & kSpecial))
            continue;
        if (c == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                ended = true;
            }
        } else if (c == '\\') {
            // The byte after a backslash is taken as it is; a line end after it, with its other
            // half, continues the line.
            if (i < size) {
                const char escaped = data[i++];
                if (i < size) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) {
            // ";" starting a line: a comment to the end of it.
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
            while (i < size && (traitsOf(data[i]) & kSpace))
                ++i;
            start = i;
        } else if (!inQuotes) {
            // ";" after the value: the rest of the line is a comment.
            --i;
            ended = true;
        }
    }
    pos = i;
    line.start = start;
    line.end = i;
    if (line.end <= line.start)
        return std::nullopt;
    return line;
}

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A key or group name as written, unescaped as QSettings does: "\" is "/", "%XX" and "%UXXXX" a
// character by its code.
QString unescapedKey(QByteArrayView written)
{
    const QString decoded = QString::fromUtf8(written);
    const qsizetype size = decoded.size();
    QString result;
    result.reserve(size);
    for (qsizetype i = 0; i < size;) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == size - 1) {
            result += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        qsizetype digits = 2;
        if (decoded[first] == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = first + digits <= size;
        const ushort code = ok ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

// A key or group name as QSettings writes it.
QByteArray escapedKey(const QString& key)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray result;
    result.reserve(key.size());
    for (const QChar c : key) {
        const char16_t code = c.unicode();
        if (code == '/') {
            result += '\\';
        } else if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')
                   || code == '_' || code == '-' || code == '.') {
            result += static_cast<char>(code);
        } else if (code <= 0xFF) {
            result += '%';
            result += kHex[code / 16];
            result += kHex[code % 16];
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += kHex[(code >> shift) & 0xF];
        }
    }
    return result;
}

// The group of the line a header starts ("" for the general one, "name/" for another), as QSettings
// names it.
QString groupOfHeader(QByteArrayView line)
{
    const qsizetype close = line.indexOf(']');
    const QByteArrayView name = line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + u'/';
    return unescapedKey(name) + u'/';
}

// Where the line of the file that holds [.., end) ends, its line end included.
qsizetype endOfFileLine(QByteArrayView data, qsizetype end)
{
    while (end < data.size() && data[end] != '\n' && data[end] != '\r')
        ++end;
    if (end < data.size())
        end += data.sliced(end).startsWith("\r\n") ? 2 : 1;
    return end;
}

// The line end the file uses (that of its first line), "\n" for a file of one line or none.
QByteArray lineEndOf(QByteArrayView data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '\n')
            return "\n";
        if (data[i] == '\r')
            return data.sliced(i).startsWith("\r\n") ? "\r\n" : "\r";
    }
    return "\n";
}

bool endsALine(QByteArrayView data)
{
    return data.endsWith('\n') || data.endsWith('\r');
}

} // namespace

QByteArray iniValueText(const QString& value)
{
    // As the value's text form: a "@" at the start is doubled (it would name a type), and a text
    // holding a NUL character is written as a string of its own.
    QString text = value;
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');

    const bool asUtf8 = !(text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant("))
                          || text.startsWith(QLatin1String("@DateTime(")));
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    QByteArray result;
    result.reserve(text.size() * 3 / 2);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == ';' || code == ',' || code == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(code)) {
            result += "\\x" + QByteArray::number(code, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (code) {
        case '\0':
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            result += "\\a";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\v':
            result += "\\v";
            break;
        case '"':
        case '\\':
            result += '\\';
            result += static_cast<char>(code);
            break;
        default:
            if (code <= 0x1F || (code >= 0x7F && !asUtf8)) {
                result += "\\x" + QByteArray::number(code, 16);
                escapeNextIfDigit = true;
            } else if (asUtf8) {
                result += toUtf8(QStringView(&c, 1));
            } else {
                result += static_cast<char>(code);
            }
        }
    }
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' ')) {
        result.prepend('"');
        result += '"';
    }
    return result;
}

IniFileEdit iniFileEdit(QByteArrayView file, const QString& key, const QString& value)
{
    const qsizetype slash = key.indexOf(u'/');
    const QString group = slash < 0 ? QString() : key.left(slash) + u'/';
    const QByteArray valueText = iniValueText(value);

    // The last line that holds the key, and where a line for it would go in its group: after the
    // group's last key, or its header while it has none.
    std::optional<IniLine> keyLine;
    std::optional<qsizetype> groupEnd;
    QString current;
    // A byte-order mark is no part of the first line.
    const qsizetype start = file.startsWith("\xef\xbb\xbf") ? 3 : 0;
    qsizetype pos = start;
    bool anyLine = false;
    bool damaged = false;
    while (const auto line = readLine(file, pos)) {
        anyLine = true;
        const QByteArrayView text = file.sliced(line->start, line->end - line->start);
        if (text.startsWith('[')) {
            damaged = damaged || !text.contains(']');
            current = groupOfHeader(text);
            if (current == group)
                groupEnd = endOfFileLine(file, line->end);
            continue;
        }
        if (line->equals < 0) {
            damaged = true;
            continue;
        }
        if (current == group)
            groupEnd = endOfFileLine(file, line->end);
        // The key without the blanks before "=".
        qsizetype keyEnd = line->equals;
        while (keyEnd > line->start && (file[keyEnd - 1] == ' ' || file[keyEnd - 1] == '\t'))
            --keyEnd;
        if (current + unescapedKey(file.sliced(line->start, keyEnd - line->start)) == key)
            keyLine = line;
    }

    if (keyLine) {
        // The value without the blanks around it, which stay as the line has them.
        qsizetype from = keyLine->equals + 1;
        qsizetype to = keyLine->end;
        while (from < to && (file[from] == ' ' || file[from] == '\t'))
            ++from;
        while (to > from && (file[to - 1] == ' ' || file[to - 1] == '\t'))
            --to;
        return {from, to, valueText, damaged};
    }

    const QByteArray lineEnd = lineEndOf(file);
    const QByteArray newLine = escapedKey(key.mid(group.size())) + '=' + valueText + lineEnd;
    if (groupEnd) {
        const bool needsLineEnd = *groupEnd == file.size() && !endsALine(file) && *groupEnd > 0;
        return {*groupEnd, *groupEnd, (needsLineEnd ? lineEnd : QByteArray()) + newLine, damaged};
    }
    QByteArray header = escapedKey(group.chopped(group.isEmpty() ? 0 : 1));
    if (header.isEmpty())
        header = "[General]";
    else if (header.compare("general", Qt::CaseInsensitive) == 0)
        header = "[%General]";
    else
        header = '[' + header + ']';
    // After what the file holds, and a blank line between the groups, as QSettings writes them.
    QByteArray text;
    if (file.size() > start && !endsALine(file))
        text += lineEnd;
    if (anyLine)
        text += lineEnd;
    text += header + lineEnd + newLine;
    return {file.size(), file.size(), text, damaged};
}

} // namespace ks
