#include "pkg_tessel_api/api/error_result_exception.h"

namespace ks
{

namespace
{

// "Instance of 'ErrorResult'", then the back-end's own "message" when the reply has one.
std::string textOf(const ErrorResult& errorResult)
{
    std::string text = errorResult.toString();
    const auto message = errorResult.json()["message"];
    if (message.is_string() && !message.get_ref<const std::string&>().empty())
        text += ": " + message.get<std::string>();
    return text;
}

} // namespace

ErrorResultException::ErrorResultException(ErrorResult errorResult)
    : Exception(textOf(errorResult))
    , m_errorResult(std::move(errorResult))
{ }

std::string ErrorResultException::toString() const
{
    return message();
}

} // namespace ks
