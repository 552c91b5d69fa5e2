#include "pkg_pubspec/models/ks_pubspec.h"

#include "pkg_pubspec/exceptions/missing_value_exception.h"
#include "pkg_pubspec/exceptions/yaml_exception.h"
#include "pkg_pubspec/parsers/pubspec_parse.h"
#include "pkg_pubspec/utils/quote_removal.h"
#include "pkg_pubspec/utils/yaml_writer.h"

#include "pkg_core/extensions/string_extension.h"

#include <algorithm>
#include <functional>
#include <type_traits>

namespace ks
{

KSPubspec::KSPubspec() = default;

KSPubspec KSPubspec::fromString(const std::string& text)
{
    KSPubspec pubspec;
    PubspecParse(pubspec).parse(text);
    return pubspec;
}

template <class Write>
void KSPubspec::forEachMember(Write&& write) const
{
    write(m_name);
    write(m_version);
    write(m_description);
    write(m_publish_to);
    write(m_homepage);
    write(m_repository);
    write(m_issue_tracker);
    write(m_documentation);
    write(m_funding);
    write(m_environment);
    write(m_executables);
    write(m_platforms);
    write(m_false_secrets);
    write(m_screenshots);
    write(m_topics);
    write(m_ignored_advisories);
    write(m_dependencies);
    write(m_dev_dependencies);
    write(m_dependency_overrides);
    write(m_toolkit);
    write(m_msix_config);
    write(m_ks_package_authors);
    write(m_ks_status);
    write(m_ks_formatting);
    write(m_ks_after_analyze);
    write(m_ks_after_generate);
    write(m_ks_after_make);
    write(m_ks_before_analyze);
    write(m_ks_before_generate);
    write(m_ks_before_make);
}

nlohmann::ordered_json KSPubspec::toJson() const
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    forEachMember([&](const auto& member) { member.toJson(map); });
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
    m_dependencies.checkWritable();
    m_dev_dependencies.checkWritable();
    m_dependency_overrides.checkWritable();
    if (m_screenshots.value()) {
        for (const auto& screenshot : *m_screenshots.value())
            checkWritable(screenshot.unparsed(), m_screenshots.key());
    }

    // The text of toJson()'s map, written a member at a time and a dependency list an entry at a
    // time, so that a large manifest is never held whole as a map. An empty manifest is an empty
    // document: "{}" would read back as one with version 0.0.0.
    std::string text;
    const YamlWriter writer(2);
    const std::function<void(const YamlWriter::Line&)> append = [&](const YamlWriter::Line& line) {
        if (line.blockContent || line.emptyText)
            text += line.text;
        else
            appendWithoutQuotes(text, line.text);
        text += '\n';
    };
    forEachMember([&](const auto& member) {
        using Member = std::decay_t<decltype(member)>;
        if constexpr (std::is_base_of_v<DependencyList, Member>) {
            if (!member.isEmpty()) {
                writer.writeEntry(member.key(), nullptr, 0, append);
                member.forEachEntry([&](const std::string& name, const nlohmann::ordered_json& description) {
                    writer.writeEntry(name, &description, 2, append);
                });
                return;
            }
        }
        nlohmann::ordered_json part = nlohmann::ordered_json::object();
        member.toJson(part);
        // The empty text of a platform stands for nothing and is written as nothing behind the
        // colon. Any other empty text keeps its quotes: without them it would read back as nothing.
        if constexpr (std::is_same_v<Member, Platforms>) {
            for (auto& [key, platforms] : part.items()) {
                for (auto& value : platforms)
                    value = nullptr;
            }
        }
        for (const auto& [key, value] : part.items())
            writer.writeEntry(key, &value, 0, append);
    });
    for (const auto& [key, value] : m_unparsed) {
        const nlohmann::ordered_json json = value.toJson();
        writer.writeEntry(key, &json, 0, append);
    }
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
