#pragma once

#include "pkg_tessel_api/api/error_result.h"

#include "ks_platform/exception.h"

namespace ks
{

// A back-end call that was refused: it carries the ErrorResult with the whole reply. Its text is
// the ErrorResult's, "Instance of 'ErrorResult'", followed by ": " and the back-end's own message
// when the reply holds a non-empty text under "message".
class ErrorResultException : public Exception
{
public:
    explicit ErrorResultException(ErrorResult errorResult);

    const ErrorResult& errorResult() const { return m_errorResult; }

    std::string toString() const override;

private:
    ErrorResult m_errorResult;
};

} // namespace ks
