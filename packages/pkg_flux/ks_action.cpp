/*
 * Runs each listener of a call in its own microtask and catches what it throws into the call's
 * shared outcome, which reports only the first failure.
 */
#include "pkg_flux/ks_action.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"

namespace ks::detail
{

void ActionCallOutcome::listenerFailed(std::exception_ptr error)
{
    if (!m_firstFailure)
        m_firstFailure = error;
}

void ActionCallOutcome::listenerDone()
{
    if (--m_remaining == 0 && m_firstFailure)
        reportUncaught(m_firstFailure);
}

void postActionListener(std::function<void()> run, std::shared_ptr<ActionCallOutcome> outcome)
{
    Microtasks::post([run = std::move(run), outcome = std::move(outcome)] {
        try {
            run();
        } catch (...) {
            outcome->listenerFailed(std::current_exception());
        }
        // Reached after a throw as well, so the count still reaches zero once every listener has
        // run.
        outcome->listenerDone();
    });
}

} // namespace ks::detail
