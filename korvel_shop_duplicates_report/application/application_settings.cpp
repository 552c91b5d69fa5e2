/*
 * Builds the application's two fixed descriptions: the build version from the generated
 * build-settings constants, and the worker from the report's two callbacks.
 */
#include "korvel_shop_duplicates_report/application/application_settings.h"

#include "korvel_shop_duplicates_report/callbacks/my_worker_callback.h"
#include "korvel_shop_duplicates_report/callbacks/my_worker_parameters_callback.h"

#include "build_settings.h"

namespace korvel
{

ks::KSBuildVersion applicationBuildVersion()
{
    return {ks::build::kPackageName, ks::build::kBuildText, ks::build::kRevisionText, ks::build::kVersionText};
}

ks::Worker applicationWorker()
{
    return {myWorkerCallback, myWorkerParametersCallback};
}

} // namespace korvel
