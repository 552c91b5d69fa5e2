#include "ks_platform_qt/preference_store.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSettings>
#include <QTemporaryDir>

#include <mutex>
#include <set>

namespace ks
{
namespace
{

std::mutex g_mutex;
QString g_testFile;
// Stores already told about, one set per kind of warning.
std::set<QString> g_unreadableTold;
std::set<QString> g_unsavedTold;

// Logs `text` unless `told` holds `file` already.
void warnOnce(std::set<QString>& told, const QString& file, const std::string& text)
{
    {
        std::lock_guard lock(g_mutex);
        if (!told.insert(file).second)
            return;
    }
    Logger::get("Preferences").warning(text);
}

// Whether the store is a text file in INI form: the native store of Linux and the other Unixes
// but macOS, or a file chosen as such.
bool isIniFile(const QSettings& settings)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return settings.format() == QSettings::NativeFormat || settings.format() == QSettings::IniFormat;
#else
    return settings.format() == QSettings::IniFormat;
#endif
}

// The lines of a text; a last line without its line end counts as a whole one.
QList<QByteArray> linesOf(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// The text QSettings makes of the INI text `content` once it stores `value` under `key`, found in
// the file `path` of a private folder; none when that file cannot be written.
std::optional<QByteArray>
writtenByQSettings(const QString& path, const QByteArray& content, const QString& key, const QVariant& value)
{
    QFile file(path);
    if (!file.open(QFile::WriteOnly) || file.write(content) != content.size() || !file.flush())
        return std::nullopt;
    file.close();
    QSettings trial(path, QSettings::IniFormat);
    trial.setValue(key, value);
    trial.sync();
    if (trial.status() == QSettings::AccessError || !file.open(QFile::ReadOnly))
        return std::nullopt;
    QByteArray written = file.readAll();
    file.close();
    // QSettings keeps what it parsed of a file for the whole process, until a sync finds the file
    // gone: without this, a large file's copy would stay in memory.
    file.remove();
    trial.sync();
    return written;
}

// Whether `after` holds every line of `before` as it was but the key's own: `keyLines` is what
// QSettings writes for the key alone, its group's header first and the key's line last. A key
// stored before changes its line in place; a new one adds its line, and the header and the blank
// line between groups that it needs.
bool keepsEveryOtherLine(const QByteArray& before, const QByteArray& after, const QList<QByteArray>& keyLines)
{
    const QList<QByteArray> was = linesOf(before);
    const QList<QByteArray> is = linesOf(after);
    if (was.size() == is.size()) {
        const QByteArray& own = keyLines.back();
        const QByteArray name = own.left(own.indexOf('='));
        for (qsizetype i = 0; i < was.size(); ++i) {
            if (was[i] != is[i] && (is[i] != own || was[i].left(was[i].indexOf('=')).trimmed() != name))
                return false;
        }
        return true;
    }
    qsizetype kept = 0;
    for (const QByteArray& line : is) {
        if (kept < was.size() && line == was[kept])
            ++kept;
        else if (!line.isEmpty() && !keyLines.contains(line))
            return false;
    }
    return kept == was.size();
}

// Fails unless storing `value` under `key` in the INI file `fileName` would leave every other line
// of it as it is. QSettings rewrites the whole file at every write, from what it understood of it:
// it sorts the keys, ends lines its own way and drops what it cannot parse or has no place for
// (comments, a broken group line, binary bytes). So it writes a private copy first, and the file
// itself only when the copy lost nothing. Where no copy can be made, nothing is written.
void checkTheWriteKeepsTheFile(const QString& fileName, const QString& key, const QVariant& value)
{
    QFile file(fileName);
    if (!file.open(QFile::ReadOnly))
        return; // none yet, or one QSettings fails on as well
    const QByteArray before = file.readAll();
    file.close();
    const QTemporaryDir dir;
    const auto after = dir.isValid() ? writtenByQSettings(dir.filePath("copy.ini"), before, key, value) : std::nullopt;
    const auto alone = after ? writtenByQSettings(dir.filePath("key.ini"), {}, key, value) : std::nullopt;
    std::string reason;
    if (!after || !alone)
        reason = "no copy to try the write on can be made in " + QDir::tempPath().toStdString();
    else if (!keepsEveryOtherLine(before, *after, linesOf(*alone)))
        reason = "writing it would change other lines of the file, which is left as it is";
    if (!reason.empty())
        throw Exception("Cannot store the preference \"" + key.toStdString() + "\" in " + fileName.toStdString() + ": "
                        + reason);
}

} // namespace

std::unique_ptr<QSettings> PreferenceStore::open()
{
    const QString file = testFile();
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>();
}

std::optional<QVariant> PreferenceStore::value(const QString& key)
{
    const auto settings = open();
    if (settings->status() != QSettings::NoError) {
        const char* reason
            = settings->status() == QSettings::AccessError ? "it cannot be read" : "its content is malformed";
        warnOnce(g_unreadableTold, settings->fileName(),
                 "The preferences in " + settings->fileName().toStdString() + " are not used: " + reason);
    }
    QVariant stored = settings->value(key);
    if (!stored.isValid())
        return std::nullopt;
    return stored;
}

void PreferenceStore::setValue(const QString& key, const QVariant& value)
{
    const auto settings = open();
    if (isIniFile(*settings))
        checkTheWriteKeepsTheFile(settings->fileName(), key, value);
    settings->setValue(key, value);
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        const char* reason
            = settings->status() == QSettings::AccessError ? "it cannot be written" : "its content is malformed";
        throw Exception("Cannot store the preference \"" + key.toStdString() + "\" in "
                        + settings->fileName().toStdString() + ": " + reason);
    }
}

void PreferenceStore::logUnsaved(std::exception_ptr failure)
{
    warnOnce(g_unsavedTold, open()->fileName(),
             describeException(failure) + "; the choice holds until the program ends");
}

void PreferenceStore::useTestFile(const QString& path)
{
    std::lock_guard lock(g_mutex);
    g_testFile = path;
}

QString PreferenceStore::testFile()
{
    std::lock_guard lock(g_mutex);
    return g_testFile;
}

} // namespace ks
