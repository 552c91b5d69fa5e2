#include "pkg_pubspec/models/ks_pubspec.h"

#include "pkg_pubspec/exceptions/missing_value_exception.h"
#include "pkg_pubspec/exceptions/yaml_exception.h"
#include "pkg_pubspec/parsers/pubspec_parse.h"
#include "pkg_pubspec/utils/quote_removal.h"
#include "pkg_pubspec/utils/yaml_writer.h"

#include "pkg_core/extensions/string_extension.h"

#include <algorithm>

namespace ks
{

KSPubspec::KSPubspec() = default;

KSPubspec KSPubspec::fromString(const std::string& text)
{
    KSPubspec pubspec;
    PubspecParse(pubspec).parse(text);
    return pubspec;
}

nlohmann::ordered_json KSPubspec::toJson() const
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    m_name.toJson(map);
    m_version.toJson(map);
    m_description.toJson(map);
    m_publish_to.toJson(map);
    m_homepage.toJson(map);
    m_repository.toJson(map);
    m_issue_tracker.toJson(map);
    m_documentation.toJson(map);
    m_funding.toJson(map);
    m_environment.toJson(map);
    m_executables.toJson(map);
    m_platforms.toJson(map);
    m_false_secrets.toJson(map);
    m_screenshots.toJson(map);
    m_topics.toJson(map);
    m_ignored_advisories.toJson(map);
    m_dependencies.toJson(map);
    m_dev_dependencies.toJson(map);
    m_dependency_overrides.toJson(map);
    m_toolkit.toJson(map);
    m_msix_config.toJson(map);
    m_ks_package_authors.toJson(map);
    m_ks_status.toJson(map);
    m_ks_formatting.toJson(map);
    m_ks_after_analyze.toJson(map);
    m_ks_after_generate.toJson(map);
    m_ks_after_make.toJson(map);
    m_ks_before_analyze.toJson(map);
    m_ks_before_generate.toJson(map);
    m_ks_before_make.toJson(map);
    writeUnparsed(m_unparsed, map);
    return map;
}

std::string KSPubspec::toString() const
{
    // JSON keys are texts: a number or bool used as a key inside an unknown key's value cannot be
    // written back as what it was.
    checkWritable(m_unparsed, "");
    checkWritable(m_environment.unparsed(), m_environment.key());
    m_toolkit.checkWritable();
    checkWritable(m_msix_config.unparsed(), m_msix_config.key());
    if (m_screenshots.value()) {
        for (const auto& screenshot : *m_screenshots.value())
            checkWritable(screenshot.unparsed(), m_screenshots.key());
    }
    nlohmann::ordered_json map = toJson();
    // An empty manifest is an empty document: "{}" would read back as one with version 0.0.0.
    if (map.empty())
        return {};
    // The empty text of a platform or of an executable without a script stands for nothing and is
    // written as nothing behind the colon. Any other empty text keeps its quotes: without them it
    // would read back as nothing, and the next write would drop its line.
    for (const std::string* key : {&m_executables.key(), &m_platforms.key()}) {
        const auto entries = map.find(*key);
        if (entries == map.end())
            continue;
        for (auto& value : *entries) {
            if (value == "")
                value = nullptr;
        }
    }
    std::string text;
    for (const auto& line : YamlWriter(2).writeLines(map))
        text += (line.blockContent || line.emptyText ? line.text : removeQuotes(line.text)) + "\n";
    return text;
}

std::filesystem::path KSPubspec::getInstallerFile(InstallerType type, ICpuArchitectureProbe* probe) const
{
    const auto required = [](const auto& keyValue) -> const auto&
    {
        if (!keyValue.value())
            throw MissingValueException("The manifest has no " + keyValue.key() + ".");
        return *keyValue.value();
    };
    const Version& version = required(m_version);
    const std::string& v = version.toString();

    switch (type) {
    case InstallerType::dmg:
    case InstallerType::dmg64: {
        const std::string d = removeTrailing(required(m_description));
        // The kind only picks the rule; the machine decides which disk image fits.
        if (isArm64(probe))
            return d + " Installer (arm64)-" + v + ".dmg";
        return d + " Installer-" + v + ".dmg";
    }
    default:
        break;
    }

    const std::string& name = required(m_name);
    std::string dashed = name;
    std::replace(dashed.begin(), dashed.end(), '_', '-');
    switch (type) {
    case InstallerType::apk:
        return dashed + "_" + v + ".apk";
    case InstallerType::deb:
        return dashed + "_" + v + "_all.deb";
    case InstallerType::exe:
        return name + "-" + v + ".exe";
    case InstallerType::msix:
        return name + "-" + std::to_string(version.major()) + "." + std::to_string(version.minor()) + "."
            + std::to_string(version.patch()) + ".0.msix";
    case InstallerType::zip:
        return name + "_" + v + ".zip";
    default:
        break;
    }
    return {};
}

} // namespace ks
