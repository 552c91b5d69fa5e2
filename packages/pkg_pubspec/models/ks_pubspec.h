#pragma once

#include "ks_platform/uri.h"
#include "pkg_pubspec/enums/installer_type.h"
#include "pkg_pubspec/models/dependencies.h"
#include "pkg_pubspec/models/dependency_overrides.h"
#include "pkg_pubspec/models/dev_dependencies.h"
#include "pkg_pubspec/models/environment.h"
#include "pkg_pubspec/models/executables.h"
#include "pkg_pubspec/models/key_list.h"
#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/msix_config.h"
#include "pkg_pubspec/models/platforms.h"
#include "pkg_pubspec/models/screenshots.h"
#include "pkg_pubspec/models/toolkit_section.h"
#include "pkg_pubspec/models/unparsed.h"
#include "pkg_pubspec/models/uri_text.h"
#include "pkg_pubspec/utils/yaml_value.h"

#include "ks_platform/semver.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ks
{

class ICpuArchitectureProbe;

// A package manifest (a YAML document): one typed member per manifest key, and the keys that no
// parser understood with their values as read, so that writing the manifest back keeps them.
class KSPubspec
{
public:
    using Unparsed = ks::Unparsed;

    // An empty manifest: every value and list unset, the version too.
    KSPubspec();

    // Reads a manifest. Fails with YamlException on text that is not YAML (or has a key twice),
    // NotImplementedException on a value of a shape no parser handles, TypeError on a scalar of
    // the wrong kind where a text is required, and FormatException on a version or constraint
    // that cannot be read. A document whose root is no mapping gives an empty manifest.
    static KSPubspec fromString(const std::string& text);

    // The manifest as an insertion-ordered map: the known keys in a fixed order, each when set
    // (an empty text too, so that it says what was read), then the unparsed keys in the order read.
    nlohmann::ordered_json toJson() const;
    // The manifest as YAML text (2-blank indentation, quotes removed where the text reads the same
    // without them). Fails with YamlException when an unparsed value holds a mapping whose keys
    // are not texts.
    std::string toString() const;

    // The installer's file name for `type` (no folder). The disk-image names ask `probe` (by
    // default the CPU architecture service) whether this is an arm64 machine, whichever of the two
    // disk-image kinds is given. Fails with MissingValueException when the name, version or
    // description it needs is unset.
    std::filesystem::path getInstallerFile(InstallerType type, ICpuArchitectureProbe* probe = nullptr) const;

    KeyValue<std::string>& name() { return m_name; }
    const KeyValue<std::string>& name() const { return m_name; }
    KeyValue<Version>& version() { return m_version; }
    const KeyValue<Version>& version() const { return m_version; }
    KeyValue<std::string>& description() { return m_description; }
    const KeyValue<std::string>& description() const { return m_description; }
    KeyValue<Uri>& publish_to() { return m_publish_to; }
    const KeyValue<Uri>& publish_to() const { return m_publish_to; }
    KeyValue<Uri>& homepage() { return m_homepage; }
    const KeyValue<Uri>& homepage() const { return m_homepage; }
    KeyValue<Uri>& repository() { return m_repository; }
    const KeyValue<Uri>& repository() const { return m_repository; }
    KeyValue<Uri>& issue_tracker() { return m_issue_tracker; }
    const KeyValue<Uri>& issue_tracker() const { return m_issue_tracker; }
    KeyValue<Uri>& documentation() { return m_documentation; }
    const KeyValue<Uri>& documentation() const { return m_documentation; }
    KeyList<Uri>& funding() { return m_funding; }
    const KeyList<Uri>& funding() const { return m_funding; }
    Environment& environment() { return m_environment; }
    const Environment& environment() const { return m_environment; }
    Dependencies& dependencies() { return m_dependencies; }
    const Dependencies& dependencies() const { return m_dependencies; }
    DevDependencies& dev_dependencies() { return m_dev_dependencies; }
    const DevDependencies& dev_dependencies() const { return m_dev_dependencies; }
    DependencyOverrides& dependency_overrides() { return m_dependency_overrides; }
    const DependencyOverrides& dependency_overrides() const { return m_dependency_overrides; }
    Executables& executables() { return m_executables; }
    const Executables& executables() const { return m_executables; }
    Platforms& platforms() { return m_platforms; }
    const Platforms& platforms() const { return m_platforms; }
    KeyList<UriText>& false_secrets() { return m_false_secrets; }
    const KeyList<UriText>& false_secrets() const { return m_false_secrets; }
    Screenshots& screenshots() { return m_screenshots; }
    const Screenshots& screenshots() const { return m_screenshots; }
    KeyList<std::string>& topics() { return m_topics; }
    const KeyList<std::string>& topics() const { return m_topics; }
    KeyList<std::string>& ignored_advisories() { return m_ignored_advisories; }
    const KeyList<std::string>& ignored_advisories() const { return m_ignored_advisories; }
    ToolkitSection& toolkit() { return m_toolkit; }
    const ToolkitSection& toolkit() const { return m_toolkit; }
    KeyValue<std::string>& ks_status() { return m_ks_status; }
    const KeyValue<std::string>& ks_status() const { return m_ks_status; }
    KeyList<std::string>& ks_package_authors() { return m_ks_package_authors; }
    const KeyList<std::string>& ks_package_authors() const { return m_ks_package_authors; }
    KeyList<std::string>& ks_formatting() { return m_ks_formatting; }
    const KeyList<std::string>& ks_formatting() const { return m_ks_formatting; }
    // The build hooks: kept in their order and written back, never run here.
    KeyList<std::string>& ks_after_analyze() { return m_ks_after_analyze; }
    const KeyList<std::string>& ks_after_analyze() const { return m_ks_after_analyze; }
    KeyList<std::string>& ks_after_generate() { return m_ks_after_generate; }
    const KeyList<std::string>& ks_after_generate() const { return m_ks_after_generate; }
    KeyList<std::string>& ks_after_make() { return m_ks_after_make; }
    const KeyList<std::string>& ks_after_make() const { return m_ks_after_make; }
    KeyList<std::string>& ks_before_analyze() { return m_ks_before_analyze; }
    const KeyList<std::string>& ks_before_analyze() const { return m_ks_before_analyze; }
    KeyList<std::string>& ks_before_generate() { return m_ks_before_generate; }
    const KeyList<std::string>& ks_before_generate() const { return m_ks_before_generate; }
    KeyList<std::string>& ks_before_make() { return m_ks_before_make; }
    const KeyList<std::string>& ks_before_make() const { return m_ks_before_make; }
    MsixConfig& msix_config() { return m_msix_config; }
    const MsixConfig& msix_config() const { return m_msix_config; }

    // The top-level keys that no parser understood, with their values as read, in document order.
    const Unparsed& unparsed() const { return m_unparsed; }

private:
    friend class PubspecParse;

    // Calls `write` with each member, in the order they are written.
    template <class Write>
    void forEachMember(Write&& write) const;

    KeyValue<std::string> m_name{"name"};
    KeyValue<Version> m_version{"version"};
    KeyValue<std::string> m_description{"description"};
    KeyValue<Uri> m_publish_to{"publish_to", true};
    KeyValue<Uri> m_homepage{"homepage", true};
    KeyValue<Uri> m_repository{"repository", true};
    KeyValue<Uri> m_issue_tracker{"issue_tracker", true};
    KeyValue<Uri> m_documentation{"documentation", true};
    KeyList<Uri> m_funding{"funding"};
    Environment m_environment;
    Dependencies m_dependencies;
    DevDependencies m_dev_dependencies;
    DependencyOverrides m_dependency_overrides;
    Executables m_executables;
    Platforms m_platforms;
    KeyList<UriText> m_false_secrets{"false_secrets"};
    Screenshots m_screenshots;
    KeyList<std::string> m_topics{"topics"};
    KeyList<std::string> m_ignored_advisories{"ignored_advisories"};
    ToolkitSection m_toolkit;
    KeyValue<std::string> m_ks_status{"ks_status", true};
    KeyList<std::string> m_ks_package_authors{"ks_package_authors"};
    KeyList<std::string> m_ks_formatting{"ks_formatting"};
    KeyList<std::string> m_ks_after_analyze{"ks_after_analyze"};
    KeyList<std::string> m_ks_after_generate{"ks_after_generate"};
    KeyList<std::string> m_ks_after_make{"ks_after_make"};
    KeyList<std::string> m_ks_before_analyze{"ks_before_analyze"};
    KeyList<std::string> m_ks_before_generate{"ks_before_generate"};
    KeyList<std::string> m_ks_before_make{"ks_before_make"};
    MsixConfig m_msix_config;
    Unparsed m_unparsed;
};

} // namespace ks
