#pragma once

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_simple_runner/vo/worker.h"

namespace korvel
{

// The window title, also shown in the pages' headers, the about box and the failure screen.
inline constexpr const char* kApplicationTitle = "KORVEL - shop duplicates (Tessel 3.0)";

// The build this is, as the build writes it from the project's version: "korvel_shop_duplicates_report",
// "Build 2025-01-07 - 10:56:09", "Revision 27338", "Version 0.0.12".
ks::KSBuildVersion applicationBuildVersion();

// The application's job: myWorkerCallback on the background worker, myWorkerParametersCallback at
// Start.
ks::Worker applicationWorker();

} // namespace korvel
