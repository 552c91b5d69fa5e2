#pragma once

#include "pkg_simple_runner/vo/worker_parameters.h"

#include "ks_platform/stop_token.h"

#include <functional>
#include <memory>

class QWidget;

namespace ks
{

class FormParametersProvider;

// An application's job, as the frame's provider tree holds it.
class Worker
{
public:
    // Runs in the background worker with the job's own copy of the parameters. It returns when
    // the job is done; whatever it throws fails the run. `stop` is requested when the window
    // closes: a job that waits or talks to a peer must honour it.
    using Callback = std::function<void(WorkerParameters& parameters, StopToken stop)>;

    // Runs on the user-interface thread at Start: turns the window's state into the job's
    // parameters, carrying over the base's send port and texts unchanged.
    using ParametersCallback = std::function<std::unique_ptr<WorkerParameters>(
        QWidget* context, FormParametersProvider& form, const WorkerParameters& base)>;

    Worker(Callback callback, ParametersCallback parametersCallback);

    const Callback& callback() const { return m_callback; }
    const ParametersCallback& parametersCallback() const { return m_parametersCallback; }

private:
    Callback m_callback;
    ParametersCallback m_parametersCallback;
};

} // namespace ks
