/*
 * Names each severity as "ErrorSeverity.<name>".
 */
#include "pkg_core/enums/error_severity.h"

namespace ks
{

std::string toString(ErrorSeverity severity)
{
    switch (severity) {
    case ErrorSeverity::error:
        return "ErrorSeverity.error";
    case ErrorSeverity::warning:
        return "ErrorSeverity.warning";
    case ErrorSeverity::info:
        return "ErrorSeverity.info";
    }
    // A value outside the three enumerators falls past the switch and is named by its number, as
    // in "ErrorSeverity.7".
    return "ErrorSeverity." + std::to_string(static_cast<int>(severity));
}

} // namespace ks
