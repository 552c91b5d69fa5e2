#include "korvel_shop_duplicates_report/application/application_settings.h"

#include "korvel_shop_duplicates_report/callbacks/my_worker_callback.h"
#include "korvel_shop_duplicates_report/callbacks/my_worker_parameters_callback.h"

namespace korvel
{

ks::KSBuildVersion applicationBuildVersion()
{
    return {"korvel_shop_duplicates_report", "Build 2025-01-07 - 10:56:09", "Revision 27338", "Version 0.0.12"};
}

ks::Worker applicationWorker()
{
    return {myWorkerCallback, myWorkerParametersCallback};
}

} // namespace korvel
