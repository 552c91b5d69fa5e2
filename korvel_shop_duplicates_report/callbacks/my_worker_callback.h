#pragma once

#include "ks_platform/stop_token.h"

namespace ks
{
class WorkerParameters;
}

namespace korvel
{

// Runs the report on the background worker with the run's own copy of the parameters and returns
// when it is done. Fails with a TypeError, before anything is sent, when the parameters are not
// the report's; any failure of the report is passed on as it is.
void myWorkerCallback(ks::WorkerParameters& parameters, ks::StopToken stop);

} // namespace korvel
