/*
 * Checks that LocaleServices turns locale names into a canonical language_Script_Region form, and
 * how its default locale relates to the system locale. Setting a default overrides the system name
 * and also changes QLocale's default, while clearing it restores both. The system name comes from
 * a replaceable source. When that source throws, the last name found is kept, and when nothing was
 * ever found the system locale reads as "C". The fixture clears the default around each test so no
 * state carries over.
 */
#include "ks_platform_qt/locale_services.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace ks;

namespace
{

// Each test starts with the default unset and a system name of its choosing; the real reader
// comes back afterwards.
class LocaleServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { LocaleServices::clearDefaultLocale(); }
    void TearDown() override
    {
        LocaleServices::clearDefaultLocale();
        LocaleServices::setSystemNameSource({});
    }

    // The name is captured by value, so the installed source still returns it after this call
    // ends.
    void systemName(std::optional<QString> name)
    {
        LocaleServices::setSystemNameSource([name] { return name; });
    }
};

} // namespace

TEST(LocaleServicesCanonical, NamesBecomeLanguageScriptRegion)
{
    // Encoding (.UTF-8) and modifier (@euro) suffixes are dropped, each part gets its usual case,
    // a numeric region such as 419 is kept, and surrounding spaces are trimmed.
    const std::pair<const char*, const char*> cases[] = {
        {"en-US", "en_US"},
        {"en_us", "en_US"},
        {"nl_NL.UTF-8", "nl_NL"},
        {"de_DE@euro", "de_DE"},
        {"zh-hans-cn", "zh_Hans_CN"},
        {"es-419", "es_419"},
        {"NL", "nl"},
        {" en_GB ", "en_GB"},
        {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(LocaleServices::canonicalizedLocale(name), expected) << '"' << name << '"';
}

TEST_F(LocaleServicesTest, TheDefaultReadsAsTheSystemLocaleWhileUnsetAndDrivesQLocale)
{
    systemName("en-GB");
    // While unset, only defaultLocale reports nothing; currentLocale falls back to the system
    // name, canonicalized from "en-GB" to "en_GB".
    EXPECT_EQ(LocaleServices::defaultLocale(), std::nullopt);
    EXPECT_EQ(LocaleServices::currentLocale(), "en_GB");

    LocaleServices::setDefaultLocale("nl_NL");
    EXPECT_EQ(LocaleServices::defaultLocale(), "nl_NL");
    EXPECT_EQ(LocaleServices::currentLocale(), "nl_NL");
    // Setting the default also sets QLocale's default, so a QLocale built without arguments uses
    // nl_NL.
    EXPECT_EQ(QLocale().name(), "nl_NL");

    LocaleServices::clearDefaultLocale();
    EXPECT_EQ(LocaleServices::defaultLocale(), std::nullopt);
    EXPECT_EQ(QLocale().name(), QLocale::system().name());
}

TEST_F(LocaleServicesTest, AnUnreadableSystemNameKeepsTheLocaleFoundBefore)
{
    systemName("nl-NL");
    EXPECT_EQ(LocaleServices::findSystemLocale(), "nl_NL");

    bool fails = false;
    // This source returns en_US until `fails` is set, after which it throws.
    LocaleServices::setSystemNameSource([&]() -> std::optional<QString> {
        if (fails)
            throw std::runtime_error("no locale");
        return QString("en_US");
    });
    EXPECT_EQ(LocaleServices::findSystemLocale(), "en_US");
    fails = true;
    // The throw is absorbed and the locale found on the previous call is returned again.
    EXPECT_EQ(LocaleServices::findSystemLocale(), "en_US");
    LocaleServices::setSystemNameSource([] { return std::optional<QString>(); });
    // Never found at all: the C locale, not an empty name.
    EXPECT_EQ(LocaleServices::systemLocale(), "C");
}
