#include "pkg_tessel_api/api/error_result_exception.h"

namespace ks
{

ErrorResultException::ErrorResultException(ErrorResult errorResult)
    : Exception(errorResult.toString())
    , m_errorResult(std::move(errorResult))
{ }

std::string ErrorResultException::toString() const
{
    return m_errorResult.toString();
}

} // namespace ks
