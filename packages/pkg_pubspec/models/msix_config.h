#pragma once

#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/unparsed.h"

namespace ks
{

// The "msix_config" section: the settings of a Windows installer package. The certificate password
// is written by toJson (the file format needs it) but its KeyValue's text form hides it.
class MsixConfig
{
public:
    MsixConfig();

    const std::string& key() const { return m_key; }
    KeyValue<std::string>& displayName() { return m_displayName; }
    const KeyValue<std::string>& displayName() const { return m_displayName; }
    KeyValue<std::string>& publisherDisplayName() { return m_publisherDisplayName; }
    const KeyValue<std::string>& publisherDisplayName() const { return m_publisherDisplayName; }
    KeyValue<std::string>& identityName() { return m_identityName; }
    const KeyValue<std::string>& identityName() const { return m_identityName; }
    KeyValue<std::string>& msixVersion() { return m_msixVersion; }
    const KeyValue<std::string>& msixVersion() const { return m_msixVersion; }
    KeyValue<std::string>& logoPath() { return m_logoPath; }
    const KeyValue<std::string>& logoPath() const { return m_logoPath; }
    KeyValue<std::string>& outputPath() { return m_outputPath; }
    const KeyValue<std::string>& outputPath() const { return m_outputPath; }
    KeyValue<std::string>& outputName() { return m_outputName; }
    const KeyValue<std::string>& outputName() const { return m_outputName; }
    KeyValue<std::string>& certificatePath() { return m_certificatePath; }
    const KeyValue<std::string>& certificatePath() const { return m_certificatePath; }
    KeyValue<std::string>& certificatePassword() { return m_certificatePassword; }
    const KeyValue<std::string>& certificatePassword() const { return m_certificatePassword; }
    KeyValue<std::string>& capabilities() { return m_capabilities; }
    const KeyValue<std::string>& capabilities() const { return m_capabilities; }
    KeyValue<bool>& installCertificate() { return m_installCertificate; }
    const KeyValue<bool>& installCertificate() const { return m_installCertificate; }
    Unparsed& unparsed() { return m_unparsed; }
    const Unparsed& unparsed() const { return m_unparsed; }

    // "display_name" holds a non-empty value.
    bool isPresent() const;
    // "msix_config" -> a map of the members in declaration order, each when set, then the keys no
    // parser understood; nothing when the map would be empty.
    void toJson(nlohmann::ordered_json& map) const;

private:
    std::string m_key = "msix_config";
    KeyValue<std::string> m_displayName{"display_name", true};
    KeyValue<std::string> m_publisherDisplayName{"publisher_display_name", true};
    KeyValue<std::string> m_identityName{"identity_name", true};
    KeyValue<std::string> m_msixVersion{"msix_version", true};
    KeyValue<std::string> m_logoPath{"logo_path", true};
    KeyValue<std::string> m_outputPath{"output_path", true};
    KeyValue<std::string> m_outputName{"output_name", true};
    KeyValue<std::string> m_certificatePath{"certificate_path", true};
    KeyValue<std::string> m_certificatePassword{"certificate_password", true};
    KeyValue<std::string> m_capabilities{"capabilities", true};
    KeyValue<bool> m_installCertificate{"install_certificate", true};
    Unparsed m_unparsed;
};

} // namespace ks
