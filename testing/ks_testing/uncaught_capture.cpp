/*
 * Installs a handler that records each reported failure's what() text, or "?", and restores the
 * previous handler on destruction.
 */
#include "ks_testing/uncaught_capture.h"

#include <exception>

namespace ks::testing
{

UncaughtCapture::UncaughtCapture()
{
    m_previous = setUncaughtHandler([this](std::exception_ptr error) {
        try {
            // Rethrowing is how the exception inside an exception_ptr is reached.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            m_messages.push_back(e.what());
        } catch (...) {
            m_messages.push_back("?");
        }
    });
}

UncaughtCapture::~UncaughtCapture()
{
    setUncaughtHandler(std::move(m_previous));
}

} // namespace ks::testing
