/*
 * Keeps one process-wide timings object, created with defaults on first use, which current() reads
 * and set() or reset() replace.
 */
#include "pkg_simple_runner/vo/simple_runner_timings.h"

namespace ks
{
namespace
{

SimpleRunnerTimings& instance()
{
    static SimpleRunnerTimings timings;
    return timings;
}

} // namespace

const SimpleRunnerTimings& SimpleRunnerTimings::current()
{
    return instance();
}

SimpleRunnerTimings SimpleRunnerTimings::set(const SimpleRunnerTimings& timings)
{
    // Copied before the overwrite so the caller can restore it later.
    SimpleRunnerTimings previous = instance();
    instance() = timings;
    return previous;
}

void SimpleRunnerTimings::reset()
{
    instance() = SimpleRunnerTimings();
}

} // namespace ks
