#pragma once

#include "ks_platform/logger.h"

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace ks
{

// Logs which method is running, as "Class.method" or "Class.method(message)". A class that traces
// may derive from this one; the members are static. The name comes from the call site: leave
// `location` to its default.
class KSTracerMixin
{
public:
    // At INFO, only when the root level lets INFO through; never throws.
    static void trace(const Logger& logger,
                      std::optional<std::string_view> message = std::nullopt,
                      const std::source_location& location = std::source_location::current()) noexcept;

    // The same at CONFIG. To name a function further up the call stack, that function hands its
    // own std::source_location down and the helper passes it on here.
    static void config(const Logger& logger,
                       std::optional<std::string_view> message = std::nullopt,
                       const std::source_location& location = std::source_location::current()) noexcept;

    // "Class.method" of a compiler's function signature: return type, parameters, template
    // arguments, namespaces and enclosing lambdas left out.
    static std::string callerName(std::string_view functionSignature);
};

} // namespace ks
