#pragma once

#include "pkg_simple_runner/vo/worker_error.h"

namespace ks
{

// An error to be shown by the runner: its message in bold, its stack lines, a notice and the
// red "Exception" step.
class ExceptionEvent
{
public:
    WorkerError error;
};

} // namespace ks
