#include "ks_platform_qt/ini_file_edit.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace ks
{
namespace
{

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

// The bytes QSettings treats apart inside a line: line ends, quotes, escapes, comments and "=".
bool isSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// As much of a line as tells its key or group name; a longer one names neither of the store's.
constexpr qint64 kHeadSize = 4096;
constexpr qint64 kChunkSize = 1 << 20;

// One line as QSettings reads it: the bytes [start, end), which may run over several lines of the
// file (quotes, a backslash at the end) and end before a comment; where its first "=" outside
// quotes is (-1: none); its first bytes; and its value without the blanks around it.
struct IniLine
{
    qint64 start = 0;
    qint64 end = 0;
    qint64 equals = -1;
    QByteArray head;
    bool closed = false; // a "]" in it
    qint64 valueFrom = -1;
    qint64 valueLast = -1;

    bool isHeader() const { return head.startsWith('['); }
};

// Reads the file's lines in the order they stand, as QSettings's own reader splits them, through a
// buffer of its own: the line reader's states between two bytes.
class LineScanner
{
public:
    template <class OnLine>
    void scan(const IniSource& file, qint64 from, OnLine onLine)
    {
        std::vector<char> buffer(static_cast<std::size_t>(std::min(kChunkSize, std::max<qint64>(file.size(), 1))));
        for (qint64 base = from; base < file.size();) {
            const qint64 got = file.read(base, buffer.data(), static_cast<qint64>(buffer.size()));
            if (got <= 0)
                break;
            take(buffer.data(), base, got, onLine);
            base += got;
        }
        if (m_state != State::between && m_state != State::comment)
            finish(file.size(), onLine);
    }

    // Where the file's first line ends; -1 for a file of one line.
    qint64 firstBreak() const { return m_firstBreak; }

private:
    enum class State
    {
        between, // blanks and line ends before a line
        line,
        escaped, // the byte after a backslash
        escapedBreak, // after a backslash and a line end, whose other half may follow
        comment, // to the end of the line
    };

    template <class OnLine>
    void take(const char* bytes, qint64 base, qint64 count, OnLine& onLine)
    {
        for (qint64 i = 0; i < count;) {
            const char c = bytes[i];
            const qint64 at = base + i;
            if (m_firstBreak < 0 && (c == '\n' || c == '\r'))
                m_firstBreak = at;
            switch (m_state) {
            case State::between:
                if (isBlank(c) || c == '\n' || c == '\r') {
                    ++i;
                    continue;
                }
                m_line = IniLine();
                m_line.start = at;
                m_inQuotes = false;
                m_state = State::line;
                continue;
            case State::comment:
                if (c == '\n' || c == '\r')
                    m_state = State::between;
                ++i;
                continue;
            case State::escaped:
                note(bytes + i, at, 1);
                ++i;
                m_breakChar = c;
                m_state = c == '\n' || c == '\r' ? State::escapedBreak : State::line;
                continue;
            case State::escapedBreak:
                m_state = State::line;
                if ((m_breakChar == '\n' && c == '\r') || (m_breakChar == '\r' && c == '\n')) {
                    note(bytes + i, at, 1);
                    ++i;
                }
                continue;
            case State::line:
                break;
            }
            // Most of a line is plain bytes, taken together.
            qint64 run = i;
            while (run < count && !isSpecial(bytes[run]))
                ++run;
            if (run > i) {
                note(bytes + i, at, run - i);
                i = run;
                continue;
            }
            ++i;
            if (c == '=') {
                if (!m_inQuotes && m_line.equals < 0)
                    m_line.equals = at;
                note(&c, at, 1);
            } else if (c == '\n' || c == '\r') {
                if (m_inQuotes) {
                    note(&c, at, 1);
                } else {
                    finish(at, onLine);
                    m_state = State::between;
                }
            } else if (c == '\\') {
                note(&c, at, 1);
                m_state = State::escaped;
            } else if (c == '"') {
                m_inQuotes = !m_inQuotes;
                note(&c, at, 1);
            } else if (at == m_line.start) {
                m_state = State::comment; // ";" starting a line
            } else if (!m_inQuotes) {
                finish(at, onLine); // ";" after the value: the rest of the line is a comment
                m_state = State::comment;
            } else {
                note(&c, at, 1);
            }
        }
    }

    // The bytes [at, at + count) of the line.
    void note(const char* bytes, qint64 at, qint64 count)
    {
        const qint64 room = kHeadSize - m_line.head.size();
        if (room > 0)
            m_line.head.append(bytes, std::min(room, count));
        if (!m_line.closed && m_line.head.startsWith('['))
            m_line.closed = std::memchr(bytes, ']', static_cast<std::size_t>(count)) != nullptr;
        if (m_line.equals < 0 || at <= m_line.equals)
            return;
        for (qint64 i = 0; i < count && m_line.valueFrom < 0; ++i) {
            if (!isBlank(bytes[i]))
                m_line.valueFrom = at + i;
        }
        for (qint64 i = count - 1; i >= 0; --i) {
            if (!isBlank(bytes[i])) {
                m_line.valueLast = at + i;
                break;
            }
        }
    }

    template <class OnLine>
    void finish(qint64 end, OnLine& onLine)
    {
        m_line.end = end;
        if (m_line.end > m_line.start)
            onLine(m_line);
        m_line = IniLine{};
    }

    State m_state = State::between;
    IniLine m_line;
    bool m_inQuotes = false;
    char m_breakChar = 0;
    qint64 m_firstBreak = -1;
};

// A text in memory as a source.
class BytesSource : public IniSource
{
public:
    explicit BytesSource(QByteArrayView bytes)
        : m_bytes(bytes)
    { }
    qint64 size() const override { return m_bytes.size(); }
    qint64 read(qint64 offset, char* into, qint64 length) const override
    {
        const qint64 count = std::clamp<qint64>(m_bytes.size() - offset, 0, length);
        std::memcpy(into, m_bytes.data() + offset, static_cast<std::size_t>(count));
        return count;
    }

private:
    QByteArrayView m_bytes;
};

// The bytes [offset, offset + length) of the file, fewer at its end.
QByteArray bytesAt(const IniSource& file, qint64 offset, qint64 length)
{
    if (offset < 0)
        return {};
    QByteArray bytes(std::clamp<qint64>(file.size() - offset, 0, length), Qt::Uninitialized);
    bytes.resize(file.read(offset, bytes.data(), bytes.size()));
    return bytes;
}

// Where the line of the file that holds `end` ends, its line end included.
qint64 endOfFileLine(const IniSource& file, qint64 end)
{
    for (;;) {
        const QByteArray bytes = bytesAt(file, end, 4096);
        if (bytes.isEmpty())
            return end;
        for (qint64 i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n' || bytes[i] == '\r')
                return end + i + (bytesAt(file, end + i, 2) == "\r\n" ? 2 : 1);
        }
        end += bytes.size();
    }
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

IniFileEdit iniFileEdit(const IniSource& file, const QString& key, const QString& value)
{
    const qsizetype slash = key.indexOf(u'/');
    const QString group = slash < 0 ? QString() : key.left(slash) + u'/';
    const QByteArray valueText = iniValueText(value);

    // The last line that holds the key, and where a line for it would go in its group: after the
    // group's last key, or its header while it has none.
    std::optional<IniLine> keyLine;
    std::optional<qint64> groupLast;
    QString current;
    bool anyLine = false;
    bool damaged = false;
    // A byte-order mark is no part of the first line.
    const qint64 start = bytesAt(file, 0, 3) == "\xef\xbb\xbf" ? 3 : 0;
    LineScanner scanner;
    scanner.scan(file, start, [&](const IniLine& line) {
        anyLine = true;
        if (line.isHeader()) {
            damaged = damaged || !line.closed;
            // A name longer than the head is none of the store's.
            current
                = line.closed || line.end - line.start <= kHeadSize ? groupOfHeader(line.head) : QStringLiteral("\n/");
            if (current == group)
                groupLast = line.end;
            return;
        }
        if (line.equals < 0) {
            damaged = true;
            return;
        }
        if (current == group)
            groupLast = line.end;
        // The key without the blanks before "=".
        qint64 keyEnd = line.equals - line.start;
        if (keyEnd > kHeadSize)
            return;
        while (keyEnd > 0 && isBlank(line.head[keyEnd - 1]))
            --keyEnd;
        if (current + unescapedKey(QByteArrayView(line.head).first(keyEnd)) == key)
            keyLine = line;
    });

    if (keyLine) {
        // The value without the blanks around it, which stay as the line has them.
        const qint64 from = keyLine->valueFrom >= 0 ? keyLine->valueFrom : keyLine->end;
        const qint64 to = keyLine->valueLast >= from ? keyLine->valueLast + 1 : from;
        return {from, to, valueText, damaged};
    }

    const qint64 size = file.size();
    const qint64 firstBreak = scanner.firstBreak();
    const QByteArray lineEnd = firstBreak < 0    ? QByteArray("\n")
        : bytesAt(file, firstBreak, 2) == "\r\n" ? QByteArray("\r\n")
        : bytesAt(file, firstBreak, 1) == "\r"   ? QByteArray("\r")
                                                 : QByteArray("\n");
    const QByteArray last = bytesAt(file, size - 1, 1);
    const bool endsALine = last == "\n" || last == "\r";
    const QByteArray newLine = escapedKey(key.mid(group.size())) + '=' + valueText + lineEnd;
    if (groupLast) {
        const qint64 at = endOfFileLine(file, *groupLast);
        const bool needsLineEnd = at == size && !endsALine;
        return {at, at, (needsLineEnd ? lineEnd : QByteArray()) + newLine, damaged};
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
    if (size > start && !endsALine)
        text += lineEnd;
    if (anyLine)
        text += lineEnd;
    text += header + lineEnd + newLine;
    return {size, size, text, damaged};
}

IniFileEdit iniFileEdit(QByteArrayView file, const QString& key, const QString& value)
{
    return iniFileEdit(BytesSource(file), key, value);
}

} // namespace ks
