/*
 * Holds an application's job and the function that builds its parameters, both moved in.
 */
#include "pkg_simple_runner/vo/worker.h"

namespace ks
{

Worker::Worker(Callback callback, ParametersCallback parametersCallback)
    : m_callback(std::move(callback))
    , m_parametersCallback(std::move(parametersCallback))
{ }

} // namespace ks
