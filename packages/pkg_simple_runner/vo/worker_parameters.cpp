/*
 * Builds the parameters a job receives and copies them for the hand-over. A missing text set fails
 * at construction, so text() can dereference it without a check.
 */
#include "pkg_simple_runner/vo/worker_parameters.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"

#include "ks_platform/exception.h"

namespace ks
{

WorkerParameters::WorkerParameters(SendPort sendPort, std::shared_ptr<const SimpleRunnerText> text)
    : m_sendPort(std::move(sendPort))
    , m_text(std::move(text))
{
    if (!m_text)
        throw Exception("WorkerParameters needs the runner's texts");
}

WorkerParameters::~WorkerParameters() = default;

std::unique_ptr<WorkerParameters> WorkerParameters::clone() const
{
    return std::unique_ptr<WorkerParameters>(new WorkerParameters(*this));
}

} // namespace ks
