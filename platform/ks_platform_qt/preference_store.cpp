#include "ks_platform_qt/preference_store.h"

#include "ks_platform/file_write_exception.h"
#include "ks_platform/logger.h"
#include "ks_platform_qt/ini_file_edit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QThreadPool>

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ks
{
namespace
{

using Reason = PreferenceNotStored::Reason;

std::mutex g_mutex;
QString g_testFile;
std::optional<WholeFileCalls> g_writeCalls;
// Stores already told about, one set per kind of warning.
std::set<QString> g_unreadableTold;
std::set<QString> g_unsavedTold;
// INI files whose abandoned temporaries were looked for.
std::set<QString> g_cleaned;
// Counts the writes of each key, so that a write in the background that a later one overtook
// leaves the file to it.
std::map<QString, quint64> g_writesOfKey;
int g_backgroundWrites = 0;
std::condition_variable g_backgroundIdle;
PreferenceStore::UnsavedSink g_sink;
std::optional<PreferenceNotStored> g_waitingFailure;

// One write at a time, in this process: each reads the file that the one before it left.
std::mutex g_writing;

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

quint64 countWriteOf(const QString& key)
{
    std::lock_guard lock(g_mutex);
    return ++g_writesOfKey[key];
}

bool isLatestWriteOf(const QString& key, quint64 write)
{
    std::lock_guard lock(g_mutex);
    return g_writesOfKey[key] == write;
}

const WholeFileCalls& writeCalls()
{
    std::lock_guard lock(g_mutex);
    return g_writeCalls ? *g_writeCalls : WholeFileCalls::system();
}

// A file descriptor closed with the object.
class OpenFile
{
public:
    explicit OpenFile(int fd = -1)
        : m_fd(fd)
    { }
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(OpenFile&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

long long millisecondsOf(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// The file, open and locked against the other writers of this program (a flock, which goes with the
// process, whatever becomes of it), or none when there is no file yet. The lock is on the file
// that has the name once it is held: a writer may have replaced it meanwhile.
OpenFile openLocked(const QString& key, const QString& fileName, struct stat& status)
{
    const QByteArray path = QFile::encodeName(fileName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Not blocking: a FIFO in its place is refused below, not waited on.
        OpenFile file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (file.fd() < 0) {
            if (errno == ENOENT)
                return OpenFile();
            throw PreferenceNotStored(key, fileName, Reason::system, {errno, std::generic_category()});
        }
        if (::fstat(file.fd(), &status) != 0)
            throw PreferenceNotStored(key, fileName, Reason::system, {errno, std::generic_category()});
        if (!S_ISREG(status.st_mode))
            throw PreferenceNotStored(key, fileName, Reason::system,
                                      {S_ISDIR(status.st_mode) ? EISDIR : EINVAL, std::generic_category()});
        while (::flock(file.fd(), LOCK_EX) != 0 && errno == EINTR) { }
        struct stat named = {};
        if (::stat(path.constData(), &named) == 0 && named.st_dev == status.st_dev && named.st_ino == status.st_ino) {
            ::fstat(file.fd(), &status);
            return file;
        }
    }
    throw PreferenceNotStored(key, fileName, Reason::system, {EBUSY, std::generic_category()});
}

// The store's file, read through the descriptor that holds its lock.
class FileSource : public IniSource
{
public:
    FileSource(int fd, qint64 size, const QString& key, const QString& fileName)
        : m_fd(fd)
        , m_size(size)
        , m_key(key)
        , m_fileName(fileName)
    { }
    qint64 size() const override { return m_size; }
    qint64 read(qint64 offset, char* into, qint64 length) const override
    {
        for (;;) {
            const ssize_t got = ::pread(m_fd, into, static_cast<std::size_t>(length), offset);
            if (got >= 0)
                return got;
            if (errno != EINTR)
                throw PreferenceNotStored(m_key, m_fileName, Reason::system, {errno, std::generic_category()});
        }
    }

private:
    int m_fd;
    qint64 m_size;
    const QString& m_key;
    const QString& m_fileName;
};

// Reads the file open as `fd` (the new file, not yet named) as QSettings reads it and fails unless it
// holds what `before` holds and `value` under `key`. QSettings keeps what it parsed of a file for the
// process, by name; the name here goes with the descriptor, so that what it kept is let go of once
// the check is done, while the descriptor still holds the name: /dev/null then stands in its place.
void checkReadBack(int fd, QSettings& before, const QString& key, const QString& value, const QString& fileName)
{
    OpenFile reader(::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC));
    if (reader.fd() < 0)
        throw PreferenceNotStored(key, fileName, Reason::system, {errno, std::generic_category()});
    const QString name = QStringLiteral("/proc/self/fd/%1").arg(reader.fd());
    bool same = false;
    {
        QSettings after(name, QSettings::IniFormat);
        QStringList keys = before.allKeys();
        if (!keys.contains(key))
            keys.append(key);
        QStringList written = after.allKeys();
        keys.sort();
        written.sort();
        same = written == keys;
        for (qsizetype i = 0; same && i < keys.size(); ++i) {
            const QVariant now = after.value(keys[i]);
            same = keys[i] == key ? now.typeId() == QMetaType::QString && now.toString() == value
                                  : now == before.value(keys[i]);
        }
    }
    const OpenFile nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (nothing.fd() >= 0 && ::dup2(nothing.fd(), reader.fd()) >= 0)
        QSettings(name, QSettings::IniFormat).status();
    if (!same)
        throw PreferenceNotStored(key, fileName, Reason::wouldChangeOthers);
}

// Stores `value` under `key` in the INI file `fileName`, changing its value's bytes alone.
void writeIniValue(const QString& fileName, const QString& key, const QString& value)
{
    struct stat status = {};
    const OpenFile file = openLocked(key, fileName, status);
    const bool exists = file.fd() >= 0;
    QSettings before(fileName, QSettings::IniFormat);
    if (exists) {
        const QVariant stored = before.value(key);
        if (stored.typeId() == QMetaType::QString && stored.toString() == value)
            return;
        // As QSettings would: a file made read-only is not written.
        if (::access(QFile::encodeName(fileName).constData(), W_OK) != 0)
            throw PreferenceNotStored(key, fileName, Reason::system, {errno, std::generic_category()});
    } else {
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(QFileInfo(fileName).absolutePath()).toStdString(), error);
        if (error)
            throw PreferenceNotStored(key, fileName, Reason::system, error);
    }

    // Read in pieces, and copied in pieces: a file of any size costs a buffer's room, not its own.
    const qint64 size = exists ? status.st_size : 0;
    const IniFileEdit edit = exists ? iniFileEdit(FileSource(file.fd(), size, key, fileName), key, value)
                                    : iniFileEdit(QByteArrayView(), key, value);
    if (edit.damaged)
        throw PreferenceNotStored(key, fileName, Reason::damaged);
    WholeFileContent content;
    content.pieces = {WholeFilePiece::partOf(file.fd(), 0, edit.from),
                      WholeFilePiece::of(std::string_view(edit.text.constData(), edit.text.size())),
                      WholeFilePiece::partOf(file.fd(), edit.to, size - edit.to)};
    // A new store is the user's alone, as QSettings makes it.
    content.newFileMode = 0600;
    content.check = [&](int fd) {
        // QSettings takes a file of the same size and modification time (to the millisecond) as
        // the one it read before: each new file is a millisecond later than the one it replaces at
        // least, so that none looks like one before it.
        struct stat written = {};
        if (exists && ::fstat(fd, &written) == 0 && millisecondsOf(written.st_mtim) <= millisecondsOf(status.st_mtim)) {
            const long long later = millisecondsOf(status.st_mtim) + 1;
            const timespec times[2] = {{0, UTIME_OMIT}, {later / 1000, (later % 1000) * 1000000}};
            ::futimens(fd, times);
        }
        checkReadBack(fd, before, key, value, fileName);
    };
    try {
        writeFileWhole(QFile::encodeName(fileName).toStdString(), content, writeCalls());
    } catch (const FileWriteException& failure) {
        throw PreferenceNotStored(key, fileName, Reason::system, failure.code());
    }
}

// A handle on the user's store, or on the INI file `testFile` where one is named.
std::unique_ptr<QSettings> openStore(const QString& testFile)
{
    if (!testFile.isEmpty())
        return std::make_unique<QSettings>(testFile, QSettings::IniFormat);
    return std::make_unique<QSettings>();
}

// Stores `value` under `key` in the store `testFile` names (see openStore); the caller holds
// g_writing.
void storeNow(const QString& testFile, const QString& key, const QString& value)
{
    const auto settings = openStore(testFile);
    const QString fileName = settings->fileName();
    if (isIniFile(*settings)) {
        writeIniValue(fileName, key, value);
        return;
    }
    settings->setValue(key, value);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw PreferenceNotStored(key, fileName,
                                  settings->status() == QSettings::FormatError ? Reason::damaged : Reason::refused);
}

// The store's own account of a failure; none for another one.
std::optional<PreferenceNotStored> asNotStored(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PreferenceNotStored& notStored) {
        return notStored;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

std::unique_ptr<QSettings> PreferenceStore::open()
{
    return openStore(testFile());
}

std::optional<QVariant> PreferenceStore::value(const QString& key)
{
    const auto settings = open();
    const QString fileName = settings->fileName();
    if (isIniFile(*settings)) {
        bool first = false;
        {
            std::lock_guard lock(g_mutex);
            first = g_cleaned.insert(fileName).second;
        }
        if (first)
            removeAbandonedTemporaries(QFile::encodeName(fileName).toStdString(), writeCalls());
    }
    if (settings->status() != QSettings::NoError) {
        const char* reason
            = settings->status() == QSettings::AccessError ? "it cannot be read" : "its content is malformed";
        warnOnce(g_unreadableTold, fileName,
                 "The preferences in " + fileName.toStdString() + " are not used: " + reason);
    }
    QVariant stored = settings->value(key);
    if (!stored.isValid())
        return std::nullopt;
    return stored;
}

void PreferenceStore::setValue(const QString& key, const QString& value)
{
    countWriteOf(key);
    std::lock_guard writing(g_writing);
    storeNow(testFile(), key, value);
}

void PreferenceStore::setValueInBackground(const QString& key, const QString& value)
{
    const quint64 write = countWriteOf(key);
    {
        std::lock_guard lock(g_mutex);
        ++g_backgroundWrites;
    }
    // Handed over without an event of this thread's own: the caller's step goes on as it is. The
    // store is the one of this moment.
    QThreadPool::globalInstance()->start([store = testFile(), key, value, write] {
        std::exception_ptr failure;
        try {
            // Checked again once it is this write's turn: a write of the key may have come first.
            if (isLatestWriteOf(key, write)) {
                std::lock_guard writing(g_writing);
                if (isLatestWriteOf(key, write))
                    storeNow(store, key, value);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (QCoreApplication* application = QCoreApplication::instance(); failure && application)
            QMetaObject::invokeMethod(
                application, [failure] { reportUnsaved(failure); }, Qt::QueuedConnection);
        std::lock_guard lock(g_mutex);
        --g_backgroundWrites;
        g_backgroundIdle.notify_all();
    });
}

bool PreferenceStore::waitForBackgroundWrites(std::optional<std::chrono::milliseconds> limit)
{
    std::unique_lock lock(g_mutex);
    const auto idle = [] { return g_backgroundWrites == 0; };
    if (!limit) {
        g_backgroundIdle.wait(lock, idle);
        return true;
    }
    return g_backgroundIdle.wait_for(lock, *limit, idle);
}

void PreferenceStore::reportUnsaved(std::exception_ptr failure)
{
    const std::optional<PreferenceNotStored> known = asNotStored(failure);
    const QString file = known ? known->file() : open()->fileName();
    warnOnce(g_unsavedTold, file,
             (known ? known->message() : describeException(failure)) + "; the choice holds until the program ends");
    const PreferenceNotStored notStored = known ? *known : PreferenceNotStored(QString(), file, Reason::refused);
    UnsavedSink sink;
    {
        std::lock_guard lock(g_mutex);
        if (!g_sink) {
            g_waitingFailure = notStored;
            return;
        }
        sink = g_sink;
    }
    sink(notStored);
}

void PreferenceStore::setUnsavedSink(UnsavedSink sink)
{
    std::optional<PreferenceNotStored> waiting;
    {
        std::lock_guard lock(g_mutex);
        g_sink = sink;
        waiting.swap(g_waitingFailure);
    }
    if (sink && waiting)
        sink(*waiting);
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

void PreferenceStore::useWriteCalls(std::optional<WholeFileCalls> calls)
{
    std::lock_guard lock(g_mutex);
    g_writeCalls = std::move(calls);
}

} // namespace ks
