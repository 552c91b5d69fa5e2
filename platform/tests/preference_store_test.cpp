#include "ks_platform_qt/preference_store.h"

#include "ks_platform/exception.h"

#include "ks_testing/temp_home.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <fstream>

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
