#pragma once

#include "pkg_simple_runner/vo/worker_error.h"

#include "ks_platform/event_bus.h"

namespace ks
{

// An error to be shown by the runner: its message in bold, its stack lines, a notice and the
// red "Exception" step.
class ExceptionEvent : public BusEvent
{
public:
    explicit ExceptionEvent(WorkerError error)
        : error(std::move(error))
    { }

    WorkerError error;
};

} // namespace ks
