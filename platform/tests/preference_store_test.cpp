#include "ks_platform_qt/preference_store.h"
#include "ks_platform_qt/run_async.h"

#include "ks_platform/exception.h"

#include "ks_testing/file_faults.h"
#include "ks_testing/files.h"
#include "ks_testing/log_capture.h"
#include "ks_testing/temp_home.h"

#include <QCoreApplication>
#include <QSettings>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using ks::PreferenceNotStored;
using ks::PreferenceStore;
using ks::testing::FileStep;
using ks::testing::namesIn;
using ks::testing::readBytes;
using ks::testing::writeBytes;
using Reason = PreferenceNotStored::Reason;
using namespace std::chrono_literals;

namespace fs = std::filesystem;

namespace
{

QString qPath(const fs::path& file)
{
    return QString::fromStdString(file.string());
}

// What QSettings reads from the file: every key with its value.
std::map<QString, QVariant> readByQt(const fs::path& file)
{
    QSettings settings(qPath(file), QSettings::IniFormat);
    std::map<QString, QVariant> values;
    for (const QString& key : settings.allKeys())
        values[key] = settings.value(key);
    return values;
}

// The failure of storing `value` under `key`, or none when it was stored.
std::optional<PreferenceNotStored> failureOf(const QString& key, const QString& value)
{
    try {
        PreferenceStore::setValue(key, value);
    } catch (const PreferenceNotStored& failure) {
        return failure;
    }
    return std::nullopt;
}

// Points the store at a file of the test's own for its duration.
class PreferenceStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = PreferenceStore::testFile();
        PreferenceStore::useTestFile(path("prefs.ini"));
    }
    void TearDown() override
    {
        PreferenceStore::useWriteCalls(std::nullopt);
        PreferenceStore::useTestFile(m_previous);
    }

    QString path(const std::string& name) const { return qPath(dir.path() / name); }

    // A file of its own per row: what QSettings read of one is no row's business but its own.
    fs::path rowFile(const std::string& text)
    {
        const fs::path file = dir.path() / ("row" + std::to_string(++m_rows) + ".ini");
        writeBytes(file, text);
        PreferenceStore::useTestFile(qPath(file));
        return file;
    }

    ks::testing::TempDir dir;

private:
    QString m_previous;
    int m_rows = 0;
};

} // namespace

TEST(PreferenceStoreMain, TestsNeverUseTheUsersStore)
{
    ASSERT_FALSE(PreferenceStore::testFile().isEmpty());
    EXPECT_EQ(PreferenceStore::open()->fileName(), PreferenceStore::testFile());
}

TEST_F(PreferenceStoreTest, StoresTextsThatAFreshHandleAndTheFileRead)
{
    EXPECT_FALSE(PreferenceStore::value("theme.mode").has_value());
    PreferenceStore::setValue("theme.mode", QStringLiteral("dark"));
    PreferenceStore::setValue("userlocale", QStringLiteral("nl_NL"));

    EXPECT_EQ(PreferenceStore::value("theme.mode"), QVariant(QStringLiteral("dark")));
    // Written through at once: the file itself holds it (as after a restart), and only the user
    // may read it, as QSettings makes a new store.
    QSettings file(path("prefs.ini"), QSettings::IniFormat);
    EXPECT_EQ(file.value("userlocale").toString(), "nl_NL");
    EXPECT_EQ(fs::status(dir.path() / "prefs.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Every kind of file QSettings reads as it is keeps every byte but the value's own, and a key it
// does not hold yet gets a line of its own in its group, or a group at the end. QSettings reads
// every other key as before, and a fresh handle the new value, also after a further write.
TEST_F(PreferenceStoreTest, AWriteChangesTheValueOfItsKeyAndKeepsEveryOtherByte)
{
    struct Case
    {
        const char* name;
        std::string before;
        const char* key;
        const char* value;
        std::string after;
    };
    const std::string note = "note=" + std::string(50 << 20, 'x') + "\n";
    // Lines that cross the first megabyte: a key line, and a line continued after a backslash with
    // CRLF, its three bytes on either side.
    const std::string toAMegabyte = "[General]\nnote=" + std::string((1 << 20) - 21, 'x') + "\n";
    const std::string continued = "[General]\nnote=" + std::string((1 << 20) - 16, 'x') + "\\\r\n more\n";
    const Case cases[] = {
        {"a key line across the first megabyte", toAMegabyte + "theme.mode=light\n", "theme.mode", "dark",
         toAMegabyte + "theme.mode=dark\n"},
        {"a line continued across the first megabyte", continued + "theme.mode=light\n", "theme.mode", "dark",
         continued + "theme.mode=dark\n"},
        {"stored before", "[General]\ntheme.mode=light\nuserlocale=nl_NL\n", "theme.mode", "dark",
         "[General]\ntheme.mode=dark\nuserlocale=nl_NL\n"},
        {"spaces around \"=\", as configuration tools write", "[General]\ntheme.mode = light\nuserlocale=nl_NL\n",
         "theme.mode", "dark", "[General]\ntheme.mode = dark\nuserlocale=nl_NL\n"},
        {"a comment line", "; chosen for the night shift\n[General]\n; ours\ntheme.mode=light\n", "theme.mode", "dark",
         "; chosen for the night shift\n[General]\n; ours\ntheme.mode=dark\n"},
        {"a comment after the value", "[General]\ntheme.mode=light ; night shift\n", "theme.mode", "dark",
         "[General]\ntheme.mode=dark ; night shift\n"},
        {"keys out of Qt's order", "[General]\nuserlocale=nl_NL\ntheme.mode=light\n[A]\nb=1\n", "theme.mode", "dark",
         "[General]\nuserlocale=nl_NL\ntheme.mode=dark\n[A]\nb=1\n"},
        // QSettings reads the last of them.
        {"a key twice", "[General]\ntheme.mode=light\ntheme.mode=system\n", "theme.mode", "dark",
         "[General]\ntheme.mode=light\ntheme.mode=dark\n"},
        {"[General] twice", "[General]\ntheme.mode=light\n\n[Window]\nwidth=1280\n\n[General]\nx=1\n", "userlocale",
         "en_US", "[General]\ntheme.mode=light\n\n[Window]\nwidth=1280\n\n[General]\nx=1\nuserlocale=en_US\n"},
        {"[general] in other letters", "[general]\ntheme.mode=light\n", "theme.mode", "dark",
         "[general]\ntheme.mode=dark\n"},
        {"keys before any group", "theme.mode=light\n[Window]\nwidth=1280\n", "userlocale", "nl_NL",
         "theme.mode=light\nuserlocale=nl_NL\n[Window]\nwidth=1280\n"},
        {"CRLF line ends", "[General]\r\ntheme.mode=light\r\nuserlocale=nl_NL\r\n", "theme.mode", "dark",
         "[General]\r\ntheme.mode=dark\r\nuserlocale=nl_NL\r\n"},
        {"CRLF, a new key", "[General]\r\ntheme.mode=dark\r\n", "userlocale", "en_US",
         "[General]\r\ntheme.mode=dark\r\nuserlocale=en_US\r\n"},
        {"CRLF, a new group", "[Window]\r\nwidth=1280\r\n", "theme.mode", "dark",
         "[Window]\r\nwidth=1280\r\n\r\n[General]\r\ntheme.mode=dark\r\n"},
        {"a byte-order mark", "\xef\xbb\xbf[General]\ntheme.mode=light\n", "theme.mode", "dark",
         "\xef\xbb\xbf[General]\ntheme.mode=dark\n"},
        {"a 50 MB line", "[General]\ntheme.mode=light\n" + note, "theme.mode", "dark",
         "[General]\ntheme.mode=dark\n" + note},
        {"a quoted value", "[General]\ntheme.mode=\"light\"\n", "theme.mode", "dark", "[General]\ntheme.mode=dark\n"},
        {"an escaped key", "[General]\ntheme%2Emode=light\n", "theme.mode", "dark", "[General]\ntheme%2Emode=dark\n"},
        {"an empty value", "[General]\ntheme.mode=\nuserlocale=nl_NL\n", "theme.mode", "dark",
         "[General]\ntheme.mode=dark\nuserlocale=nl_NL\n"},
        {"a new key", "[General]\nuserlocale=nl_NL\n\n[Window]\nwidth=1280\n", "theme.mode", "dark",
         "[General]\nuserlocale=nl_NL\ntheme.mode=dark\n\n[Window]\nwidth=1280\n"},
        {"a new key after a last line without its end", "[General]\nuserlocale=nl_NL", "theme.mode", "dark",
         "[General]\nuserlocale=nl_NL\ntheme.mode=dark\n"},
        {"a new group", "[Window]\nwidth=1280\n", "theme.mode", "dark",
         "[Window]\nwidth=1280\n\n[General]\ntheme.mode=dark\n"},
        {"a new group after a comment without its line end", "; nothing yet", "theme.mode", "dark",
         "; nothing yet\n[General]\ntheme.mode=dark\n"},
        {"a key of a group", "[General]\ntheme.mode=dark\n", "window/size", "1280 x 720",
         "[General]\ntheme.mode=dark\n\n[window]\nsize=1280 x 720\n"},
        {"an empty file", "", "theme.mode", "dark", "[General]\ntheme.mode=dark\n"},
        {"no line end after the key's line", "[General]\ntheme.mode=light", "theme.mode", "dark",
         "[General]\ntheme.mode=dark"},
    };
    std::size_t rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = rowFile(c.before);
        ++rows;
        std::map<QString, QVariant> expected = readByQt(file);
        expected[c.key] = QString::fromUtf8(c.value);
        const auto failure = failureOf(c.key, c.value);
        ASSERT_FALSE(failure) << failure->message();
        EXPECT_TRUE(readBytes(file) == c.after) << readBytes(file).substr(0, 200);
        EXPECT_TRUE(readByQt(file) == expected);
        EXPECT_EQ(PreferenceStore::value(c.key), QVariant(QString::fromUtf8(c.value)));
        EXPECT_EQ(namesIn(dir.path()).size(), rows) << "nothing beside the files";
        if (c.before.size() > (1 << 20))
            continue; // a second write costs the same, and tells nothing new
        // And again, now over the program's own write.
        PreferenceStore::setValue(c.key, "system");
        EXPECT_EQ(PreferenceStore::value(c.key), QVariant(QStringLiteral("system")));
        EXPECT_EQ(QSettings(qPath(file), QSettings::IniFormat).value(c.key), "system");
    }
}

// The value's text is the one QSettings writes, whatever the text holds.
TEST_F(PreferenceStoreTest, TheValuesTextIsTheOneQSettingsWrites)
{
    const QString values[] = {
        "dark",
        " leading blank",
        "trailing blank ",
        "a;b",
        "a,b",
        "a=b",
        "say \"hi\"",
        "C:\\folder",
        "@at the start",
        "tab\there",
        "two\nlines",
        "ü, 日本, 😀",
        "\x01\x1f",
        "\x7f",
        QString(),
        QString("nul") + QChar(0) + "1",
    };
    int row = 0;
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        const fs::path byQt = dir.path() / ("qt" + std::to_string(++row) + ".ini");
        {
            QSettings qt(qPath(byQt), QSettings::IniFormat);
            qt.setValue("theme.mode", value);
        }
        rowFile("");
        ASSERT_FALSE(failureOf("theme.mode", value));
        EXPECT_EQ(readBytes(PreferenceStore::testFile().toStdString()), readBytes(byQt));
        EXPECT_EQ(PreferenceStore::value("theme.mode"), QVariant(value));
    }
}

// A file that QSettings cannot read whole, or that with the new value would not read back as it
// should, keeps every byte: the write fails saying why, and the caller's report of it is logged
// once per store however often the user chooses. Reads still see what the file holds.
TEST_F(PreferenceStoreTest, AFileThatCannotTakeTheValueAsItIsMeantKeepsEveryByte)
{
    static constexpr char kBinaryPrefix[] = "\0\xff\xfe\x01garbage\n[General]\ntheme.mode=dark\n";
    static constexpr char kTrailingGarbage[] = "[General]\ntheme.mode=dark\n\x01\x02\xff garbage";
    struct Case
    {
        const char* name;
        std::string text;
        Reason reason;
        const char* reasonText;
    };
    const char* damaged = "it holds lines that cannot be read, so it is left as it is";
    const char* wouldChange = "with the new value it would not read back as it should, so it is left as it is";
    const Case cases[] = {
        {"a binary prefix", std::string(kBinaryPrefix, sizeof kBinaryPrefix - 1), Reason::damaged, damaged},
        {"trailing garbage", std::string(kTrailingGarbage, sizeof kTrailingGarbage - 1), Reason::damaged, damaged},
        {"a broken group line", "[General]\ntheme.mode=dark\n[Broken\nkey=value\n", Reason::damaged, damaged},
        // A new line at the end would be part of the note's value.
        {"a quote left open at the end", "[General]\nnote=\"open\n", Reason::wouldChangeOthers, wouldChange},
        {"a backslash at the end", "[General]\nnote=x\\", Reason::wouldChangeOthers, wouldChange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = rowFile(c.text);
        const auto stored = PreferenceStore::value("theme.mode");
        ks::testing::LogCapture log;
        for (const char* mode : {"light", "system", "light"}) {
            const auto failure = failureOf("theme.mode", mode);
            ASSERT_TRUE(failure) << "stored " << mode;
            EXPECT_EQ(failure->reason(), c.reason);
            EXPECT_EQ(failure->file(), qPath(file));
            EXPECT_EQ(failure->message(),
                      "Cannot store the preference \"theme.mode\" in " + file.string() + ": " + c.reasonText);
            PreferenceStore::reportUnsaved(std::make_exception_ptr(*failure));
            EXPECT_TRUE(readBytes(file) == c.text) << "the file changed";
            EXPECT_EQ(PreferenceStore::value("theme.mode"), stored);
        }
        for (const std::string& entry : namesIn(dir.path()))
            EXPECT_EQ(entry.rfind("row", 0), 0u) << "left beside it: " << entry;
        const auto told = log.lines("Preferences");
        EXPECT_EQ(std::count_if(told.begin(), told.end(),
                                [](const std::string& line) { return line.find("Cannot store") != std::string::npos; }),
                  1)
            << ::testing::PrintToString(told);
    }
}

// A value the file holds already (as QSettings reads it) writes nothing, even into a file that
// could not be written otherwise.
TEST_F(PreferenceStoreTest, AValueTheFileHoldsWritesNothing)
{
    const std::string text = "[General]\ntheme.mode = \"dark\"\r\n\x01 damaged\n";
    const fs::path file = rowFile(text);
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(failureOf("theme.mode", "dark"));
    EXPECT_TRUE(readBytes(file) == text);
}

// The file is replaced whole, keeping what it is: its permissions, a link that leads to it. A file
// the user may not write is not written, as QSettings would not (the system's administrator may).
TEST_F(PreferenceStoreTest, TheFileKeepsItsPermissionsAndItsLinkAndARefusalOfTheSystemIsKept)
{
    const fs::path kept = dir.path() / "dotfiles";
    fs::create_directory(kept);
    writeBytes(kept / "prefs.ini", "[General]\ntheme.mode=light\n");
    fs::create_symlink(kept / "prefs.ini", dir.path() / "link.ini");
    PreferenceStore::useTestFile(path("link.ini"));
    ASSERT_FALSE(failureOf("theme.mode", "dark"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.ini"));
    EXPECT_EQ(readBytes(kept / "prefs.ini"), "[General]\ntheme.mode=dark\n");
    EXPECT_EQ(namesIn(kept), std::vector<std::string>{"prefs.ini"});

    const fs::path shared = rowFile("[General]\ntheme.mode=light\n");
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_FALSE(failureOf("theme.mode", "dark"));
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const fs::path readOnly = rowFile("[General]\ntheme.mode=light\n");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    const auto failure = failureOf("theme.mode", "dark");
    EXPECT_EQ(fs::status(readOnly).permissions(), fs::perms::owner_read | fs::perms::group_read);
    if (::geteuid() == 0) {
        EXPECT_FALSE(failure) << "the administrator may write it";
        EXPECT_EQ(readBytes(readOnly), "[General]\ntheme.mode=dark\n");
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason(), Reason::system);
    EXPECT_EQ(failure->code(), std::errc::permission_denied);
    EXPECT_EQ(readBytes(readOnly), "[General]\ntheme.mode=light\n");

    // A folder the user may not write into: the file cannot be replaced.
    const fs::path closed = dir.path() / "closed";
    fs::create_directory(closed);
    writeBytes(closed / "prefs.ini", "[General]\ntheme.mode=light\n");
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
    PreferenceStore::useTestFile(qPath(closed / "prefs.ini"));
    const auto inClosed = failureOf("theme.mode", "dark");
    fs::permissions(closed, fs::perms::owner_all);
    ASSERT_TRUE(inClosed);
    EXPECT_EQ(inClosed->code(), std::errc::permission_denied);
    EXPECT_EQ(readBytes(closed / "prefs.ini"), "[General]\ntheme.mode=light\n");
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenFailsNamingTheKeyTheFileAndTheSystemsReason)
{
    writeBytes(dir.path() / "plain-file", "x");
    PreferenceStore::useTestFile(path("plain-file/prefs.ini")); // its folder is a file: never writable
    const auto failure = failureOf("theme.mode", "dark");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason(), Reason::system);
    EXPECT_EQ(failure->message(),
              "Cannot store the preference \"theme.mode\" in " + path("plain-file/prefs.ini").toStdString()
                  + ": Not a directory");

    fs::create_directory(dir.path() / "a-folder.ini");
    PreferenceStore::useTestFile(path("a-folder.ini"));
    const auto folder = failureOf("theme.mode", "dark");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->code(), std::errc::is_a_directory);
}

// A write killed at any moment leaves the file whole, old or new, never torn, and nothing in the
// temporary folder; what it left beside the file (the moment the new file replaces the old) is gone
// once the program reads the store again.
TEST_F(PreferenceStoreTest, AWriteKilledAtAnyMomentLeavesTheFileWholeAndNothingAfterTheNextStart)
{
    const std::string before = "[General]\ntheme.mode=light\nnote=" + std::string(100000, 'x') + "\n";
    const std::string after = "[General]\ntheme.mode=dark\nnote=" + std::string(100000, 'x') + "\n";
    const FileStep steps[]
        = {FileStep::open,  FileStep::chmod, FileStep::firstWrite, FileStep::laterWrite, FileStep::sync,
           FileStep::close, FileStep::link,  FileStep::rename,     FileStep::folderSync};
    for (const bool unnamed : {true, false}) {
        for (const FileStep step : steps) {
            // A named temporary takes the file's name by a rename alone.
            if (!unnamed && step == FileStep::link)
                continue;
            const std::string what = std::string(unnamed ? "unnamed" : "named") + ", " + toString(step);
            ks::testing::TempDir folder;
            ks::testing::TempDir temporary;
            const ks::testing::ScopedEnv tmpdir("TMPDIR", temporary.path().string());
            const fs::path file = folder.path() / "prefs.ini";
            writeBytes(file, before);
            PreferenceStore::useTestFile(qPath(file));
            const ks::WholeFileCalls calls
                = unnamed ? ks::WholeFileCalls::system() : ks::testing::withoutUnnamedFiles();
            PreferenceStore::useWriteCalls(ks::testing::killedAt(step, calls));
            EXPECT_EXIT(PreferenceStore::setValue("theme.mode", "dark"), ::testing::KilledBySignal(SIGKILL), "")
                << what;
            PreferenceStore::useWriteCalls(std::nullopt);
            const std::string now = readBytes(file);
            EXPECT_TRUE(now == before || now == after) << what << ": torn";
            EXPECT_TRUE(namesIn(temporary.path()).empty()) << what;
            // The next start reads the store first.
            PreferenceStore::value("theme.mode");
            EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"prefs.ini"}) << what;
        }
    }
}

// A write the caller does not wait for runs beside it; one of the key that comes later wins over
// it, even when it had not started yet. A failure is reported to the window's sink, and one before
// the window has a sink waits for it.
TEST_F(PreferenceStoreTest, AWriteInTheBackgroundGivesWayToALaterOneAndReportsItsFailure)
{
    const fs::path file = rowFile("[General]\ntheme.mode=light\n");
    PreferenceStore::setValueInBackground("theme.mode", "dark");
    ASSERT_TRUE(PreferenceStore::waitForBackgroundWrites(10s));
    EXPECT_EQ(readBytes(file), "[General]\ntheme.mode=dark\n");

    // The pool's one thread held up until the later write is done.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    std::promise<void> release;
    ks::detail::startOnPool([held = release.get_future().share()] { held.wait(); });
    PreferenceStore::setValueInBackground("theme.mode", "system");
    PreferenceStore::setValue("theme.mode", "light");
    release.set_value();
    ASSERT_TRUE(PreferenceStore::waitForBackgroundWrites(10s));
    pool.waitForDone(10000);
    pool.setMaxThreadCount(threads);
    EXPECT_EQ(readBytes(file), "[General]\ntheme.mode=light\n");

    const fs::path damaged = rowFile("[General]\ntheme.mode=light\n[Broken\n");
    std::vector<std::string> told;
    PreferenceStore::setUnsavedSink({});
    PreferenceStore::setValueInBackground("theme.mode", "dark");
    ASSERT_TRUE(PreferenceStore::waitForBackgroundWrites(10s));
    // The failure reaches this thread before there is a sink.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    PreferenceStore::setUnsavedSink([&](const PreferenceNotStored& failure) { told.push_back(failure.message()); });
    PreferenceStore::setUnsavedSink({});
    EXPECT_EQ(told,
              std::vector<std::string>{"Cannot store the preference \"theme.mode\" in " + damaged.string()
                                       + ": it holds lines that cannot be read, so it is left as it is"});
    EXPECT_EQ(readBytes(damaged), "[General]\ntheme.mode=light\n[Broken\n");
}

// QSettings takes a file of the size and modification time it read as the one it read: writes of a
// value of the same length, one after the other, are each read back.
TEST_F(PreferenceStoreTest, EveryWriteIsReadBackThoughTheFileKeepsItsSize)
{
    const fs::path file = rowFile("[General]\nuserlocale=nl_NL\n");
    for (int turn = 0; turn < 100; ++turn) {
        const QString locale = turn % 2 ? "nl_NL" : "en_US";
        PreferenceStore::setValue("userlocale", locale);
        ASSERT_EQ(PreferenceStore::value("userlocale"), QVariant(locale)) << "turn " << turn;
    }
}

// Two programs writing the one file, each its own key, lose neither's writes: each reads the file
// that the other's last write left.
TEST_F(PreferenceStoreTest, TwoProgramsWritingTheFileKeepEachOthersValues)
{
    const fs::path file = rowFile("[General]\ntheme.mode=light\nuserlocale=nl_NL\n");
    const pid_t other = ::fork();
    if (other == 0) {
        for (int turn = 0; turn < 60; ++turn)
            PreferenceStore::setValue("userlocale", turn % 2 ? "nl_NL" : "en_US");
        std::_Exit(0);
    }
    ASSERT_GT(other, 0);
    for (int turn = 0; turn < 60; ++turn)
        PreferenceStore::setValue("theme.mode", turn % 2 ? "light" : "dark");
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBytes(file), "[General]\ntheme.mode=light\nuserlocale=nl_NL\n");
}

// A lock that another program holds on the file for longer than a write takes fails the write after
// a while, naming the file busy, rather than holding the window (or its close) for ever; once the lock
// is gone, the write goes ahead.
TEST_F(PreferenceStoreTest, ALockHeldByAnotherProgramFailsTheWriteInsteadOfWaitingForEver)
{
    const fs::path file = rowFile("[General]\ntheme.mode=light\n");
    const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    auto waited = std::async(std::launch::async, [] { return failureOf("theme.mode", "dark"); });
    const bool answered = waited.wait_for(20s) == std::future_status::ready;
    const std::string bytes = readBytes(file);
    // Let go of it before anything fails: a write still waiting then ends.
    ::close(held);
    ASSERT_TRUE(answered) << "the write still waits for the lock";
    const std::optional<PreferenceNotStored> failure = waited.get();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason(), Reason::system);
    EXPECT_EQ(failure->code(), std::error_code(EBUSY, std::generic_category()));
    EXPECT_EQ(bytes, "[General]\ntheme.mode=light\n");
    EXPECT_EQ(failureOf("theme.mode", "dark"), std::nullopt);
    EXPECT_EQ(readBytes(file), "[General]\ntheme.mode=dark\n");
}

// A file another program changed since this one wrote it is read again: the next write keeps the
// other program's lines.
TEST_F(PreferenceStoreTest, AFileChangedSinceTheLastWriteIsReadAgain)
{
    const fs::path file = rowFile("[General]\ntheme.mode=light\nuserlocale=nl_NL\n");
    PreferenceStore::setValue("theme.mode", "dark");
    const fs::path other = dir.path() / "other.ini";
    writeBytes(other, "[General]\ntheme.mode=dark\nuserlocale=en_US\nwidth=1280\n");
    fs::rename(other, file);
    PreferenceStore::setValue("theme.mode", "light");
    EXPECT_EQ(readBytes(file), "[General]\ntheme.mode=light\nuserlocale=en_US\nwidth=1280\n");
}
