#pragma once

#include "pkg_simple_runner/vo/worker_parameters.h"

#include <memory>

class QWidget;

namespace ks
{
class FormParametersProvider;
}

namespace korvel
{

// The parameters of one report run, built at Start on the user-interface thread: the base's port
// and frame texts unchanged, the back-end object, configuration, event-bus shell and user model
// registered in the service locator, the form's output file and the application's texts of the
// window's language at `context`. Fails with a TypeError when `form` is not a
// MyFormParametersProvider, with the locator's failure when a registration is missing, and with
// an error when the form holds no output file or no texts are found at `context`.
std::unique_ptr<ks::WorkerParameters>
myWorkerParametersCallback(QWidget* context, ks::FormParametersProvider& form, const ks::WorkerParameters& base);

} // namespace korvel
