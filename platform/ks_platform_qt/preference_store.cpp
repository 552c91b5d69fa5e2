#include "ks_platform_qt/preference_store.h"

#include "ks_platform/file_write_exception.h"
#include "ks_platform/logger.h"
#include "ks_platform_qt/ini_file_edit.h"
#include "ks_platform_qt/run_async.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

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
// Failures of writes in the background, for the user-interface thread to tell.
std::vector<std::exception_ptr> g_failuresToTell;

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

// How long a write waits for the lock on the file. The program's writers hold it for the moment of a
// write; a lock held longer is another program's, which must not hold the window or the close.
constexpr std::chrono::seconds kLockWait{3};

// Takes the lock on the open file `fd`, waiting at most kLockWait; fails as the write of `key`.
void lockForWrite(int fd, const QString& key, const QString& fileName)
{
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // A file system without such locks, or one that keeps them as record locks that a file open
        // for reading cannot take (NFS), is written unlocked, as the reports are.
        if (errno != EWOULDBLOCK)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw PreferenceNotStored(key, fileName, Reason::system, {EBUSY, std::generic_category()});
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
        lockForWrite(file.fd(), key, fileName);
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

// A value as QSettings read it, in short: its type, its size and two hashes of its contents. Two
// values of one key with equal digests are taken as the same (the file is the user's, not made to
// collide), so that what a file held need not be kept, nor read again, to compare a file with it.
struct ValueDigest
{
    int type = 0;
    qsizetype size = 0;
    std::size_t first = 0;
    std::size_t second = 0;

    friend bool operator==(const ValueDigest&, const ValueDigest&) = default;
};

using Digests = std::map<QString, ValueDigest>;

ValueDigest digestOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        return {QMetaType::QString, text.size(), qHash(text, 1), qHash(text, 2)};
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return {value.typeId(), bytes.size(), qHash(bytes, 1), qHash(bytes, 2)};
}

Digests digestsOf(const QSettings& settings)
{
    Digests digests;
    for (const QString& key : settings.allKeys())
        digests[key] = digestOf(settings.value(key));
    return digests;
}

// The file this process wrote last, as it was when written (a file that changed since is another),
// and its values. The next write compares with them instead of reading the file again.
struct WrittenFile
{
    QString name;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    Digests values;

    bool isTheFile(const QString& fileName, const struct stat& status) const
    {
        return name == fileName && device == status.st_dev && inode == status.st_ino && size == status.st_size
            && modified.tv_sec == status.st_mtim.tv_sec && modified.tv_nsec == status.st_mtim.tv_nsec;
    }
};
// Guarded by g_writing.
std::optional<WrittenFile> g_lastWritten;

// Reads the file open as `fd` (the new file, not yet named) as QSettings reads it, and answers its
// values; fails unless they are `expected`. QSettings keeps what it parsed of a file for the
// process, by name; the name here goes with the descriptor, so that what it kept is let go of once
// the check is done, while the descriptor still holds the name: /dev/null then stands in its place.
Digests checkReadBack(int fd, const Digests& expected, const QString& key, const QString& fileName)
{
    OpenFile reader(::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC));
    if (reader.fd() < 0)
        throw PreferenceNotStored(key, fileName, Reason::system, {errno, std::generic_category()});
    const QString name = QStringLiteral("/proc/self/fd/%1").arg(reader.fd());
    Digests written = digestsOf(QSettings(name, QSettings::IniFormat));
    const OpenFile nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (nothing.fd() >= 0 && ::dup2(nothing.fd(), reader.fd()) >= 0)
        QSettings(name, QSettings::IniFormat).status();
    if (written != expected)
        throw PreferenceNotStored(key, fileName, Reason::wouldChangeOthers);
    return written;
}

// Stores `value` under `key` in the INI file `fileName`, changing its value's bytes alone. The
// caller holds g_writing.
void writeIniValue(const QString& fileName, const QString& key, const QString& value)
{
    struct stat status = {};
    const OpenFile file = openLocked(key, fileName, status);
    const bool exists = file.fd() >= 0;
    const ValueDigest wanted = digestOf(value);
    // What the file holds now, as QSettings reads it: as this process wrote it last, or as
    // QSettings read it before (it keeps what it read of the file as long as that is unchanged).
    Digests values;
    if (exists && g_lastWritten && g_lastWritten->isTheFile(fileName, status)) {
        values = g_lastWritten->values;
    } else if (exists) {
        const QSettings before(fileName, QSettings::IniFormat);
        values = digestsOf(before);
    }
    if (exists) {
        if (const auto stored = values.find(key); stored != values.end() && stored->second == wanted)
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

    // Read in pieces, and copied in pieces: the edit itself costs a buffer's room, whatever the size
    // of the file (QSettings, which reads the file before and after, holds it whole all the same).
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
    Digests expected = values;
    expected[key] = wanted;
    WrittenFile written;
    content.check = [&](int fd) {
        // QSettings takes a file of the same size and modification time (to the millisecond) as
        // the one it read before: each new file is a millisecond later than the one it replaces at
        // least, so that none looks like one before it.
        struct stat now = {};
        if (exists && ::fstat(fd, &now) == 0 && millisecondsOf(now.st_mtim) <= millisecondsOf(status.st_mtim)) {
            const long long later = millisecondsOf(status.st_mtim) + 1;
            const timespec times[2] = {{0, UTIME_OMIT}, {later / 1000, (later % 1000) * 1000000}};
            ::futimens(fd, times);
        }
        written.values = checkReadBack(fd, expected, key, fileName);
        if (::fstat(fd, &now) == 0)
            written = {fileName, now.st_dev, now.st_ino, now.st_size, now.st_mtim, std::move(written.values)};
    };
    try {
        writeFileWhole(QFile::encodeName(fileName).toStdString(), content, writeCalls());
    } catch (const FileWriteException& failure) {
        g_lastWritten.reset();
        throw PreferenceNotStored(key, fileName, Reason::system, failure.code());
    }
    g_lastWritten = std::move(written);
}

// The store: its file, and whether that is an INI file. Asked of QSettings once per place (a
// QSettings reads its file as it is made, a whole file).
struct Store
{
    QString fileName;
    bool ini = true;
};

Store storeOf(const QString& testFile)
{
    if (!testFile.isEmpty())
        return {testFile, true};
    static std::mutex mutex;
    static QString place;
    static Store native;
    const QString now = QCoreApplication::organizationName() + u'\n' + QCoreApplication::applicationName() + u'\n'
        + qEnvironmentVariable("HOME") + u'\n' + qEnvironmentVariable("XDG_CONFIG_HOME");
    std::lock_guard lock(mutex);
    if (place != now || native.fileName.isEmpty()) {
        const QSettings settings;
        native = {settings.fileName(), isIniFile(settings)};
        place = now;
    }
    return native;
}

// Stores `value` under `key` in the store `testFile` names (the user's where it names none); the
// caller holds g_writing.
void storeNow(const QString& testFile, const QString& key, const QString& value)
{
    const Store store = storeOf(testFile);
    if (store.ini) {
        writeIniValue(store.fileName, key, value);
        return;
    }
    QSettings settings;
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw PreferenceNotStored(key, store.fileName,
                                  settings.status() == QSettings::FormatError ? Reason::damaged : Reason::refused);
}

void tellFailures()
{
    std::vector<std::exception_ptr> failures;
    {
        std::lock_guard lock(g_mutex);
        failures.swap(g_failuresToTell);
    }
    for (const std::exception_ptr& failure : failures)
        PreferenceStore::reportUnsaved(failure);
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
    const QString file = testFile();
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>();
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
    detail::startOnPool([store = testFile(), key, value, write] {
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
        std::lock_guard lock(g_mutex);
        // Told on the user-interface thread; handed over under the lock, which ThreadSanitizer sees
        // (Qt's own it does not).
        if (QCoreApplication* application = QCoreApplication::instance(); failure && application) {
            g_failuresToTell.push_back(failure);
            QMetaObject::invokeMethod(application, &tellFailures, Qt::QueuedConnection);
        }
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
    const QString file = known ? known->file() : storeOf(testFile()).fileName;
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
