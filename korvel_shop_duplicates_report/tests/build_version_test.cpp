#include "korvel_shop_duplicates_report/application/application_settings.h"

#include <gtest/gtest.h>

// The build writes these texts from the project's version; they are what the footer, the about box,
// the mails and the usage record show, and what the package server is asked about. A new release
// changes them here on purpose.
TEST(ApplicationBuildVersion, IsTheReleaseTheBuildNames)
{
    const ks::KSBuildVersion version = korvel::applicationBuildVersion();
    EXPECT_EQ(version.name(), "korvel_shop_duplicates_report");
    EXPECT_EQ(version.build(), "Build 2025-01-07 - 10:56:09");
    EXPECT_EQ(version.revision(), "Revision 27338");
    EXPECT_EQ(version.version(), "Version 0.0.12");
}
