/*
 * Builds an ErrorResult from an optional reply by copying the reply's entries, and gives it a
 * fixed text.
 */
#include "pkg_tessel_api/api/error_result.h"

namespace ks
{

ErrorResult ErrorResult::fromJson(const std::optional<JsonObject>& reply)
{
    ErrorResult result;
    if (reply)
        result.json().addAll(*reply);
    return result;
}

std::string ErrorResult::toString() const
{
    return "Instance of 'ErrorResult'";
}

} // namespace ks
