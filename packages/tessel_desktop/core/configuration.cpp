/*
 * Holds the command-line connection options and derives the back-end addresses from them.
 * setOptions stores the option map and parses "rest" once into its normal form. restUrl returns
 * that cached text, or parses again when the option was no URI, so that the FormatException
 * reaches the caller. servername builds on restUrl, and socketUrl reads the registered
 * KSApiUserModel's session id on each call.
 */
#include "tessel_desktop/core/configuration.h"

#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "ks_platform/format_exception.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uri.h"

#include "build_settings.h"

namespace ks
{

namespace
{

std::string normalRestUrl(const std::optional<std::string>& option)
{
    return Uri::parse(option.value_or(std::string("https://") + build::kTesselTestHost)).toString();
}

// The normal form of the REST option, or none when it is no URI (restUrl() then fails as it should).
std::optional<std::string> checkedRestUrl(const std::optional<std::string>& option)
{
    // Only a FormatException is turned into none; any other failure of the parse propagates to the
    // caller.
    try {
        return normalRestUrl(option);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

} // namespace

Configuration::Configuration()
    : m_restUrl(checkedRestUrl(std::nullopt))
{ }

void Configuration::setOptions(std::map<std::string, std::string> options)
{
    m_options = std::move(options);
    m_restUrl = checkedRestUrl(option("rest"));
}

std::optional<std::string> Configuration::option(const std::string& name) const
{
    // Before setOptions runs, every option is absent, so the test-host defaults apply.
    if (!m_options)
        return std::nullopt;
    const auto it = m_options->find(name);
    return it == m_options->end() ? std::nullopt : std::optional<std::string>(it->second);
}

// With no cached text, the parse is repeated and throws the same FormatException that
// checkedRestUrl swallowed.
std::string Configuration::restUrl() const
{
    // Every back-end request asks for it: the text is parsed when the options are stored.
    return m_restUrl ? *m_restUrl : normalRestUrl(option("rest"));
}

std::string Configuration::socketUrl() const
{
    const std::string text = option("socket").value_or(std::string("wss://") + build::kTesselTestHost + ":8182/stomp");
    const auto userModel = ServiceLocator::instance().get<KSApiUserModel>();
    return Uri::parse(text).withQuery(userModel->sessionId()).toString();
}

std::string Configuration::servername() const
{
    const Uri uri = Uri::parse(restUrl());
    if (uri.host().empty())
        throw FormatException("The REST address has no host.");
    return uri.host();
}

std::shared_ptr<IConfiguration> Configuration::clone() const
{
    return std::make_shared<Configuration>(*this);
}

std::string Configuration::productionRestUrl()
{
    return std::string("https://") + build::kTesselProductionHost;
}

std::string Configuration::productionSocketUrl()
{
    return std::string("ws://") + build::kTesselProductionHost + "/stomp";
}

} // namespace ks
