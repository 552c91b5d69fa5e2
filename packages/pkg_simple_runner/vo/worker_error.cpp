/*
 * Turns a thrown value into a WorkerError with its kind, short message, full text and stack trace.
 * The exception_ptr overload rethrows to sort the value: std::exception types go to the reference
 * overload, std::string and C-string values keep their text, and anything else is named by its
 * type. Only std::exception types are marked as exceptions.
 */
#include "pkg_simple_runner/vo/worker_error.h"

#include "ks_platform/exception.h"
#include "ks_platform/type_name.h"

#include <cxxabi.h>

namespace ks
{

WorkerError::WorkerError(
    std::string kind, std::string message, std::string text, std::string stackTrace, bool isException)
    : m_kind(std::move(kind))
    , m_message(std::move(message))
    , m_text(std::move(text))
    , m_stackTrace(std::move(stackTrace))
    , m_isException(isException)
{ }

WorkerError WorkerError::fromException(const std::exception& error)
{
    // The kind comes from the dynamic type, so a derived exception reports its own class.
    const std::string kind = unqualifiedTypeName(typeid(error));
    try {
        if (const auto* exception = dynamic_cast<const Exception*>(&error))
            return {kind, exception->message(), exception->toString(), exception->stackTrace(), true};
        return {kind, error.what(), error.what(), {}, true};
    } catch (...) {
        // A text form that fails to build must not hide the failure it describes.
        return {kind, error.what(), error.what(), {}, true};
    }
}

WorkerError WorkerError::fromException(std::exception_ptr error)
{
    // An empty pointer gives a fixed "null" error instead of rethrowing nothing.
    if (!error)
        return {"null", "null", "null", {}, false};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return fromException(e);
    } catch (const std::string& text) {
        return {"string", text, text, {}, false};
    } catch (const char* text) {
        return {"string", text, text, {}, false};
    } catch (...) {
        // This ABI call reports the type of the value being handled; it may give null, in which
        // case the kind is "unknown".
        const std::type_info* type = abi::__cxa_current_exception_type();
        const std::string kind = type ? unqualifiedTypeName(*type) : "unknown";
        const std::string text = "Unknown error (" + kind + ")";
        return {kind, text, text, {}, false};
    }
}

} // namespace ks
