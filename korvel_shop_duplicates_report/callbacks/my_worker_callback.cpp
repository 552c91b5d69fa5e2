/*
 * Connects the generic worker to the report: it narrows the parameters to the report's own type,
 * then builds one report worker from them and runs it.
 */
#include "korvel_shop_duplicates_report/callbacks/my_worker_callback.h"

#include "korvel_shop_duplicates_report/process/korvel_shop_duplicates_report_worker.h"
#include "korvel_shop_duplicates_report/vo/korvel_shop_duplicates_report_worker_parameters.h"

#include "pkg_core/exceptions/type_error.h"

#include "ks_platform/type_name.h"

namespace korvel
{

void myWorkerCallback(ks::WorkerParameters& parameters, ks::StopToken stop)
{
    auto* reportParameters = dynamic_cast<KorvelShopDuplicatesReportWorkerParameters*>(&parameters);
    // The message names both the actual and the expected type, so a worker wired to the wrong
    // parameters is easy to trace.
    if (!reportParameters)
        throw ks::TypeError("The worker parameters are a " + ks::unqualifiedTypeName(typeid(parameters)) + ", not a "
                            + ks::typeName<KorvelShopDuplicatesReportWorkerParameters>() + ".");
    // The worker is a temporary for this run; the stop token is handed on so that a cancel request
    // reaches the report.
    KorvelShopDuplicatesReportWorker(*reportParameters).run(std::move(stop));
}

} // namespace korvel
