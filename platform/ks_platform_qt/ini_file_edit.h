#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ks
{

// One change to the text of an INI file: the bytes [from, to) give way to `text`.
struct IniFileEdit
{
    qint64 from = 0;
    qint64 to = 0;
    QByteArray text;
    // Whether the file holds lines QSettings cannot read (a line with no "=" that is no comment, a
    // group header without its "]"): binary bytes, a line broken off, text that is no INI.
    bool damaged = false;
};

// The bytes of a file, read piece by piece: a file of any size is read through a buffer of its own
// size, never held whole.
class IniSource
{
public:
    virtual ~IniSource() = default;
    virtual qint64 size() const = 0;
    // Reads up to `length` bytes from `offset` into `into` and answers how many it read (fewer only
    // at the end). A failure is thrown.
    virtual qint64 read(qint64 offset, char* into, qint64 length) const = 0;
};

// The change that stores the text `value` under `key` in `file`, the text of an INI file, read as
// QSettings reads it (its lines, groups, comments, escapes, a byte-order mark). The value of the line
// QSettings takes the key from (the last of them) is replaced by the value's text as QSettings
// writes it, and the rest of that line stays: the key as written, the spacing around "=", a comment
// after it. A key not there yet gets a line of its own after the last key of its group, or a group
// of its own at the end of the file, with the file's line ends. Every other byte stays as it is.
//
// The reading follows Qt's own: whether QSettings reads the changed text as meant is for the caller
// to check.
IniFileEdit iniFileEdit(const IniSource& file, const QString& key, const QString& value);
// The same for a text in memory.
IniFileEdit iniFileEdit(QByteArrayView file, const QString& key, const QString& value);

// The text QSettings writes for the text value `value` in an INI file: escaped, and quoted where it
// needs it.
QByteArray iniValueText(const QString& value);

} // namespace ks
