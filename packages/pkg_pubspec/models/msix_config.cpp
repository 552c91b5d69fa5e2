#include "pkg_pubspec/models/msix_config.h"

namespace ks
{

MsixConfig::MsixConfig()
{
    m_certificatePassword.setSecret(true);
}

bool MsixConfig::isPresent() const
{
    return m_displayName.isPresent();
}

void MsixConfig::toJson(nlohmann::ordered_json& map) const
{
    // Written whenever it holds anything: a section without a display name is still what was read,
    // and its other settings would otherwise be lost.
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    for (const auto* member :
         {&m_displayName, &m_publisherDisplayName, &m_identityName, &m_msixVersion, &m_logoPath, &m_outputPath,
          &m_outputName, &m_certificatePath, &m_certificatePassword, &m_capabilities})
        member->toJson(config);
    m_installCertificate.toJson(config);
    writeUnparsed(m_unparsed, config);
    if (!config.empty())
        map[m_key] = std::move(config);
}

} // namespace ks
