#pragma once

#include "ks_platform/exception.h"

#include <optional>
#include <string>

namespace ks
{

// Thrown for an input shape that a reader or view does not handle.
class NotImplementedException : public Exception
{
public:
    explicit NotImplementedException(std::optional<std::string> message = std::nullopt);

    const std::optional<std::string>& message() const { return m_message; }

    // "NotImplementedException: message=" followed by the message, or "null" without one.
    std::string toString() const override;

private:
    std::optional<std::string> m_message;
};

} // namespace ks
