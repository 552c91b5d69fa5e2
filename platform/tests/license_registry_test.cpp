#include "ks_platform_qt/license_registry.h"

#include <gtest/gtest.h>

using namespace ks;

// The notices text as the build makes it: entries in order, each with its names and its text, a
// text that holds rules of its own (a font licence's dashes) kept whole.
TEST(LicenseRegistry, ReadsTheEntriesOfANoticesText)
{
    LicenseRegistry::reset();
    LicenseRegistry::addLicense({{"the program"}, "© Kestrane"});
    const QString entry(72, u'=');
    const QString text(72, u'-');
    const QString notices = "ignored before the first entry\n" + entry
        + "\nRoboto Mono\n@expo-google-fonts/roboto-mono\n" + text + "\nCopyright 2015\n\n" + QString(59, u'-')
        + "\nSIL OPEN FONT LICENSE\n\n" + entry + "\nflag-icons\n" + text + "\nThe MIT License (MIT)\n\n\n";
    LicenseRegistry::addNotices(notices);
    // A second start-up in the same process lists nothing twice.
    LicenseRegistry::addNotices(notices);
    const std::vector<LicenseEntry> expected{
        {{"the program"}, "© Kestrane"},
        {{"Roboto Mono", "@expo-google-fonts/roboto-mono"},
         "Copyright 2015\n\n" + QString(59, u'-') + "\nSIL OPEN FONT LICENSE"},
        {{"flag-icons"}, "The MIT License (MIT)"},
    };
    EXPECT_EQ(LicenseRegistry::licenses(), expected);
    // This test program embeds no notices.
    EXPECT_FALSE(LicenseRegistry::addBundledNotices());
    EXPECT_EQ(LicenseRegistry::licenses().size(), 3u);
    LicenseRegistry::reset();
}
