/*
 * Builds the text once through describe, so the base Exception's message and toString() both read
 * "NotImplementedException: message=" then the message, or "null" without one.
 */
#include "pkg_core/exceptions/not_implemented_exception.h"

namespace ks
{
namespace
{

std::string describe(const std::optional<std::string>& message)
{
    return "NotImplementedException: message=" + message.value_or("null");
}

} // namespace

NotImplementedException::NotImplementedException(std::optional<std::string> message)
    : Exception(describe(message))
    , m_message(std::move(message))
{ }

std::string NotImplementedException::toString() const
{
    return describe(m_message);
}

} // namespace ks
