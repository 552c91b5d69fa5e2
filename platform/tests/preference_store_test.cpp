#include "ks_platform_qt/preference_store.h"

#include "ks_platform/exception.h"

#include "ks_testing/log_capture.h"
#include "ks_testing/temp_home.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using ks::PreferenceStore;

namespace
{

// Points the store at a file of the test's own for its duration.
class PreferenceStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = PreferenceStore::testFile();
        PreferenceStore::useTestFile(path("prefs.ini"));
    }
    void TearDown() override { PreferenceStore::useTestFile(m_previous); }

    QString path(const std::string& name) const { return QString::fromStdString((dir.path() / name).string()); }

    ks::testing::TempDir dir;

private:
    QString m_previous;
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
    // Written through at once: the file itself holds it (as after a restart).
    QSettings file(path("prefs.ini"), QSettings::IniFormat);
    EXPECT_EQ(file.value("userlocale").toString(), "nl_NL");
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenFailsNamingTheKeyAndTheFile)
{
    std::ofstream(dir.path() / "plain-file") << "x";
    PreferenceStore::useTestFile(path("plain-file/prefs.ini")); // its folder is a file: never writable
    try {
        PreferenceStore::setValue("theme.mode", QStringLiteral("dark"));
        FAIL() << "no failure";
    } catch (const ks::Exception& e) {
        EXPECT_EQ(e.message(),
                  "Cannot store the preference \"theme.mode\" in " + path("plain-file/prefs.ini").toStdString()
                      + ": it cannot be written");
    }
}

namespace
{

std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string withNul(const char* text, std::size_t size)
{
    return std::string(text, size);
}

} // namespace

// A file QSettings reads as it is gets the write, and only its key's line (with the group header a
// new key needs) changes; every read afterwards, through a fresh handle, sees the file.
TEST_F(PreferenceStoreTest, AWriteChangesTheKeysLineAndNothingElse)
{
    struct Case
    {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"stored before", "[General]\ntheme.mode=light\nuserlocale=nl_NL\n",
         "[General]\ntheme.mode=dark\nuserlocale=nl_NL\n"},
        {"written by hand", "[General]\ntheme.mode = light\nuserlocale=nl_NL\n",
         "[General]\ntheme.mode=dark\nuserlocale=nl_NL\n"},
        {"the same value", "[General]\ntheme.mode=dark\n", "[General]\ntheme.mode=dark\n"},
        {"a new key", "[General]\nuserlocale=nl_NL\n", "[General]\ntheme.mode=dark\nuserlocale=nl_NL\n"},
        {"a new key and group", "[Window]\nwidth=1280\n", "[General]\ntheme.mode=dark\n\n[Window]\nwidth=1280\n"},
        {"an empty file", "", "[General]\ntheme.mode=dark\n"},
        {"no line end after the key's line", "[General]\ntheme.mode=light", "[General]\ntheme.mode=dark\n"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own per row: QSettings takes a file of an unchanged size and time as read.
        const auto file = dir.path() / ("row" + std::to_string(++row) + ".ini");
        std::ofstream(file, std::ios::binary) << c.before;
        PreferenceStore::useTestFile(QString::fromStdString(file.string()));
        ASSERT_NO_THROW(PreferenceStore::setValue("theme.mode", QStringLiteral("dark")));
        EXPECT_EQ(bytesOf(file), c.after);
        EXPECT_EQ(PreferenceStore::value("theme.mode"), QVariant(QStringLiteral("dark")));
        // And again, now over the program's own write.
        PreferenceStore::setValue("theme.mode", QStringLiteral("light"));
        EXPECT_EQ(PreferenceStore::value("theme.mode"), QVariant(QStringLiteral("light")));
        EXPECT_EQ(QSettings(QString::fromStdString(file.string()), QSettings::IniFormat).value("theme.mode"), "light");
    }
}

// A file with lines that a rewrite would drop, re-encode or move keeps its every byte: the write
// fails, saying why, and the caller's report of it is logged once per store however often the user
// chooses. Reads still see what the file holds.
TEST_F(PreferenceStoreTest, AWriteThatWouldChangeOtherLinesFailsAndLeavesTheFileAsItIs)
{
    static constexpr char kBinaryPrefix[] = "\0\xff\xfe\x01garbage\n[General]\ntheme.mode=dark\n";
    static constexpr char kTrailingGarbage[] = "[General]\ntheme.mode=dark\n\x01\x02\xff garbage";
    struct Case
    {
        const char* name;
        std::string text;
        // What a read finds under "theme.mode".
        QVariant stored;
    };
    const Case cases[] = {
        {"a binary prefix", withNul(kBinaryPrefix, sizeof kBinaryPrefix - 1), "dark"},
        {"a broken group line", "[General]\ntheme.mode=dark\n[Broken\nkey=value\n", "dark"},
        {"CRLF line ends", "[General]\r\ntheme.mode=dark\r\nuserlocale=nl_NL\r\n", "dark"},
        {"trailing garbage", withNul(kTrailingGarbage, sizeof kTrailingGarbage - 1), "dark"},
        {"a 50 MB line", "[General]\ntheme.mode=dark\nnote=" + std::string(50 << 20, 'x') + "\n", "dark"},
        {"a comment", "[General]\n; the user's own note\ntheme.mode=dark\n", "dark"},
        {"keys out of order", "[General]\nuserlocale=nl_NL\ntheme.mode=dark\n", "dark"},
        {"a comment where the new key would go", "[General]\n;theme.mode=dark\n", QVariant()},
        {"a key twice", "[General]\ntheme.mode=dark\ntheme.mode=dark\n", "dark"},
        {"a key of that name in another group, typed by hand",
         "[General]\ntheme.mode=dark\n\n[Window]\ntheme.mode = 1\n", "dark"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / ("row" + std::to_string(++row) + ".ini");
        std::ofstream(file, std::ios::binary) << c.text;
        PreferenceStore::useTestFile(QString::fromStdString(file.string()));
        ks::testing::LogCapture log;
        for (const char* mode : {"light", "dark", "light"}) {
            try {
                PreferenceStore::setValue("theme.mode", QString::fromLatin1(mode));
                ADD_FAILURE() << "stored " << mode;
            } catch (const ks::Exception& e) {
                EXPECT_EQ(e.message(),
                          "Cannot store the preference \"theme.mode\" in " + file.string()
                              + ": writing it would change other lines of the file, which is left as "
                                "it is");
                PreferenceStore::logUnsaved(std::current_exception());
            }
            EXPECT_TRUE(bytesOf(file) == c.text) << "the file changed";
            EXPECT_EQ(PreferenceStore::value("theme.mode").value_or(QVariant()), c.stored);
        }
        const auto told = log.lines("Preferences");
        EXPECT_EQ(std::count_if(told.begin(), told.end(),
                                [](const std::string& line) { return line.find("Cannot store") != std::string::npos; }),
                  1)
            << ::testing::PrintToString(told);
    }
}

// The write is tried on a copy in the temporary folder first; where none can be made there, the
// file is not written either.
TEST_F(PreferenceStoreTest, AWriteThatCannotBeTriedFirstFailsAndLeavesTheFileAsItIs)
{
    const std::string text = "[General]\ntheme.mode=light\n";
    std::ofstream(dir.path() / "prefs.ini", std::ios::binary) << text;
    std::ofstream(dir.path() / "plain-file") << "x";
    const ks::testing::ScopedEnv temp("TMPDIR", path("plain-file").toStdString());
    try {
        PreferenceStore::setValue("theme.mode", QStringLiteral("dark"));
        FAIL() << "stored";
    } catch (const ks::Exception& e) {
        EXPECT_EQ(e.message(),
                  "Cannot store the preference \"theme.mode\" in " + path("prefs.ini").toStdString()
                      + ": no copy to try the write on can be made in " + path("plain-file").toStdString());
    }
    EXPECT_EQ(bytesOf(dir.path() / "prefs.ini"), text);
}
