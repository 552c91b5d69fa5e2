/*
 * Backs the frame's IApplication with the preference store: a cookie is a preference string under
 * the same key, and authentication is left to subclasses.
 */
#include "pkg_simple_runner/application/application_impl.h"

#include "pkg_core/exceptions/not_implemented_exception.h"
#include "pkg_core_ui/preferences/ks_preferences.h"

namespace ks
{

std::string ApplicationImpl::getCookie(const std::string& key)
{
    // A key with no stored value yields an empty QString, so the caller gets an empty std::string,
    // not an error.
    return KSPreferences::getString(QString::fromStdString(key)).value_or(QString()).toStdString();
}

void ApplicationImpl::setCookie(const std::string& key, const std::string& value)
{
    KSPreferences::set(QString::fromStdString(key), QString::fromStdString(value));
}

void ApplicationImpl::doAuthenticate(
    const std::string&, const std::string&, const std::string&, const std::string&, const std::string&)
{
    throw NotImplementedException();
}

} // namespace ks
