/*
 * Reads a manifest's YAML text into a KSPubspec model so that it can later be written back without
 * losing anything. parse walks the root mapping once per member: each parse method fills one model
 * member and appends the top-level key it consumed to `keys`. Every text key left over after these
 * calls is copied into the model's unparsed list, so that list must be built last. The helpers in
 * the anonymous namespace turn YAML values into texts, URIs and dependencies; a wrong kind where a
 * text is required raises TypeError, and other shapes that are not handled raise
 * NotImplementedException.
 */
#include "pkg_pubspec/parsers/pubspec_parse.h"

#include "pkg_pubspec/models/git_dependency.h"
#include "pkg_pubspec/models/hosted_dependency.h"
#include "pkg_pubspec/models/path_dependency.h"
#include "pkg_pubspec/models/sdk_dependency.h"
#include "pkg_pubspec/utils/yaml_reader.h"

#include "pkg_core/exceptions/not_implemented_exception.h"
#include "pkg_core/exceptions/type_error.h"

#include <algorithm>

namespace ks
{

namespace
{

// The messages name the place, never the value: a manifest may hold a certificate password.
[[noreturn]] void mismatch(const std::string& where, const YamlValue* found)
{
    // The message names the place and the kind found, e.g. "dependencies.foo.path" with a mapping
    // found there; a missing value is reported as "nothing".
    throw TypeError("Type mismatch at \"" + where + "\": expected a text, found "
                    + (found ? found->kindName() : std::string("nothing")));
}

// A text, or unset for nothing (or a missing value); any other scalar is a type mismatch.
std::optional<std::string> textOrNothing(const YamlValue* value, const std::string& where)
{
    // A missing value (null pointer) and a YAML null, as in "description:" with nothing after it,
    // both give unset; only texts give a value.
    if (!value || value->isNull())
        return std::nullopt;
    if (!value->isText())
        mismatch(where, value);
    return value->text();
}

// A text, and nothing else.
std::string requiredText(const YamlValue* value, const std::string& where)
{
    // Unlike textOrNothing, a YAML null fails here too; a missing value is reported as found
    // "nothing", a YAML null by its kind name.
    if (!value || !value->isText())
        mismatch(where, value);
    return value->text();
}

// "true" only for a value whose text form is exactly "true".
bool flag(const YamlValue& value)
{
    // Compares the value's text form with "true"; any other form gives false rather than an error.
    return value.textForm() == "true";
}

// The text elements as written; other elements are dropped.
std::vector<UriText> uriTextsOf(const YamlValue& sequence)
{
    // The texts are not parsed as URIs, so patterns and paths stay exactly as written.
    std::vector<UriText> texts;
    for (const auto& item : sequence.items()) {
        if (item.isText())
            texts.emplace_back(item.text());
    }
    return texts;
}

// Texts that Uri::tryParse rejects are dropped without an error, as are elements that are not
// texts.
std::vector<Uri> urisOf(const YamlValue& sequence)
{
    std::vector<Uri> uris;
    for (const auto& item : sequence.items()) {
        if (!item.isText())
            continue;
        if (auto uri = Uri::tryParse(item.text()))
            uris.push_back(std::move(*uri));
    }
    return uris;
}

// Elements that are not texts, such as nested mappings, are skipped.
std::vector<std::string> textsOf(const YamlValue& sequence)
{
    std::vector<std::string> texts;
    for (const auto& item : sequence.items()) {
        if (item.isText())
            texts.push_back(item.text());
    }
    return texts;
}

// The entry's keys other than `known`, kept so that writing the manifest back keeps them.
template <class T>
std::shared_ptr<const Dependency>
withUnparsed(std::shared_ptr<T> dependency, const YamlValue& entry, std::initializer_list<std::string_view> known)
{
    // The unparsed keys come from the outer entry; keys inside a "hosted" or "git" mapping are
    // gathered separately by the caller.
    dependency->setUnparsed(unparsedEntries(entry, known));
    return dependency;
}

// Picks the dependency kind by the first match in this order: null, text, then for a mapping
// "hosted", "path" without "url", "sdk", "git", "url". For example {path: ../a, url: x} is not a
// path dependency: it falls through to the "url" case and becomes a git dependency on x with
// "../a" as its path.
std::shared_ptr<const Dependency>
dependencyOf(const std::string& name, const YamlValue& value, const std::string& where)
{
    // A name with nothing behind it depends on any version of the package.
    if (value.isNull())
        return std::make_shared<HostedDependency>(name, std::nullopt);
    // A plain text is a version constraint such as "^1.2.0", read as a hosted dependency.
    if (value.isText())
        return std::make_shared<HostedDependency>(name, VersionConstraint::parse(value.text()));
    // A sequence or any other non-mapping shape is not handled.
    if (!value.isMapping())
        throw NotImplementedException();

    if (const YamlValue* hosted = value.find("hosted")) {
        if (hosted->isMapping()) {
            // The hosted mapping must name its server with a text "url".
            const std::string url = requiredText(hosted->find("url"), where + ".hosted.url");
            // The version beside the mapping counts only when the mapping has none.
            const bool inside = hosted->contains("version");
            // Example: {hosted: {url: u}, version: ^1.0.0} has no inner version, so the outer one
            // is read from where + ".version".
            const std::string version = inside ? requiredText(hosted->find("version"), where + ".hosted.version")
                                               : requiredText(value.find("version"), where + ".version");
            // Keys inside the hosted mapping other than url and version stay with the dependency
            // itself.
            auto dependency = std::make_shared<HostedDependency>(name, VersionConstraint::parse(version), UriText(url),
                                                                 unparsedEntries(*hosted, {"url", "version"}));
            // When the version came from inside, an outer "version" was not used and is kept among
            // the entry's unparsed keys.
            if (inside)
                return withUnparsed(std::move(dependency), value, {"hosted"});
            return withUnparsed(std::move(dependency), value, {"hosted", "version"});
        }
        // The short form: the hosted text is the server, and the version must stand beside it.
        if (hosted->isText()) {
            const std::string version = requiredText(value.find("version"), where + ".version");
            return withUnparsed(
                std::make_shared<HostedDependency>(name, VersionConstraint::parse(version), UriText(hosted->text())),
                value, {"hosted", "version"});
        }
        // A hosted value that is neither a mapping nor a text is not handled.
        throw NotImplementedException();
    }
    // An entry that also has "url" is left to the git branch below, where "path" is read as the
    // folder inside the repository.
    if (value.contains("path") && !value.contains("url")) {
        return withUnparsed(
            std::make_shared<PathDependency>(name, UriText(requiredText(value.find("path"), where + ".path"))), value,
            {"path"});
    }
    if (value.contains("sdk")) {
        // "sdk:" with no value gives an SdkDependency whose SDK name is unset.
        return withUnparsed(std::make_shared<SdkDependency>(name, textOrNothing(value.find("sdk"), where + ".sdk")),
                            value, {"sdk"});
    }
    if (const YamlValue* git = value.find("git")) {
        if (git->isMapping()) {
            // The repository url is required; ref and path may be missing or null. Keys inside the
            // git mapping other than these three stay with the dependency.
            return withUnparsed(
                std::make_shared<GitDependency>(name, UriText(requiredText(git->find("url"), where + ".git.url")),
                                                textOrNothing(git->find("ref"), where + ".git.ref"),
                                                textOrNothing(git->find("path"), where + ".git.path"),
                                                unparsedEntries(*git, {"url", "ref", "path"})),
                value, {"git"});
        }
        if (git->isText()) {
            // The short form: the git text is the repository, and ref and path are read beside it.
            return withUnparsed(std::make_shared<GitDependency>(name, UriText(git->text()),
                                                                textOrNothing(value.find("ref"), where + ".ref"),
                                                                textOrNothing(value.find("path"), where + ".path")),
                                value, {"git", "ref", "path"});
        }
        // A git value that is neither a mapping nor a text is not handled.
        throw NotImplementedException();
    }
    if (value.contains("url")) {
        // A bare "url" with no "git" key is also read as a git repository.
        return withUnparsed(std::make_shared<GitDependency>(name,
                                                            UriText(requiredText(value.find("url"), where + ".url")),
                                                            textOrNothing(value.find("ref"), where + ".ref"),
                                                            textOrNothing(value.find("path"), where + ".path")),
                            value, {"url", "ref", "path"});
    }
    // A mapping that matches none of the kinds above is not handled.
    throw NotImplementedException();
}

} // namespace

PubspecParse::PubspecParse(KSPubspec& pubspec)
    : m_pubspec(pubspec)
{ }

KSPubspec& PubspecParse::parse(const std::string& text)
{
    // A root that is not a mapping leaves the model as it was, including its earlier unparsed
    // keys.
    const YamlValue root = YamlReader::read(text);
    if (!root.isMapping())
        return m_pubspec;

    // Each parse method appends the top-level keys it consumed here; the loop at the end uses them
    // to find what is left.
    Keys keys;
    parseName(root, keys);
    parseVersion(root, keys);
    parseDescription(root, keys);
    parseEnvironment(root, keys);
    parsePublishTo(root, keys);
    parseHomepage(root, keys);
    parseRepository(root, keys);
    parseIssueTracker(root, keys);
    parseDocumentation(root, keys);
    parseFunding(root, keys);
    // The three dependency sections share one parser, each with its own target list and key.
    parseDependencies(root, keys, m_pubspec.m_dependencies, "dependencies");
    parseDependencies(root, keys, m_pubspec.m_dev_dependencies, "dev_dependencies");
    parseDependencies(root, keys, m_pubspec.m_dependency_overrides, "dependency_overrides");
    parseExecutables(root, keys);
    parsePlatforms(root, keys);
    parseFalseSecrets(root, keys);
    parseScreenshots(root, keys);
    parseTopics(root, keys);
    parseIgnoredAdvisories(root, keys);
    parsePackageAuthors(root, keys);
    parseStatus(root, keys);
    parseToolkitSection(root, keys);
    parseFormatting(root, keys);
    parse_ks_after_analyze(root, keys);
    parse_ks_after_generate(root, keys);
    parse_ks_after_make(root, keys);
    parse_ks_before_analyze(root, keys);
    parse_ks_before_generate(root, keys);
    parse_ks_before_make(root, keys);
    parseMsixConfig(root, keys);

    // Cleared first so that parsing into a model that already holds unparsed keys does not keep or
    // duplicate them.
    m_pubspec.m_unparsed.clear();
    for (const auto& [key, value] : root.entries()) {
        // Keys that are not texts are dropped, as unparsedEntries does for sections.
        if (key.isText() && std::find(keys.begin(), keys.end(), key.text()) == keys.end())
            m_pubspec.m_unparsed.emplace_back(key.text(), value);
    }
    return m_pubspec;
}

void PubspecParse::parseText(const YamlValue& root, Keys& keys, KeyValue<std::string>& target)
{
    const YamlValue* value = root.find(target.key());
    // A missing key leaves the target untouched and unrecorded, so it is written back the way it
    // was read: not at all.
    if (!value)
        return;
    target.setValue(textOrNothing(value, target.key()));
    // The key is recorded even when its value is null, so it is not also kept among the unparsed
    // keys.
    keys.push_back(target.key());
}

void PubspecParse::parseUri(const YamlValue& root, Keys& keys, KeyValue<Uri>& target)
{
    const YamlValue* value = root.find(target.key());
    if (!value)
        return;
    // Nothing leaves the value unset, so that it is written as it was read: not at all. An empty text
    // is an empty URI, which is written back as "".
    const auto text = textOrNothing(value, target.key());
    // A text that Uri::tryParse rejects also leaves the value unset, and the key is still recorded
    // below, so it is not kept among the unparsed keys either.
    target.setValue(text ? Uri::tryParse(*text) : std::nullopt);
    keys.push_back(target.key());
}

void PubspecParse::parseUriList(const YamlValue& root, Keys& keys, KeyList<Uri>& target)
{
    const YamlValue* value = root.find(target.key());
    if (!value)
        return;
    // Only a sequence is handled; a single text in place of the list raises
    // NotImplementedException.
    if (!value->isSequence())
        throw NotImplementedException();
    // Elements that are not texts, or are not URI references, are left out.
    target.setValue(urisOf(*value));
    keys.push_back(target.key());
}

void PubspecParse::parseTextList(const YamlValue& root, Keys& keys, KeyList<std::string>& target)
{
    const YamlValue* value = root.find(target.key());
    if (!value)
        return;
    if (!value->isSequence())
        throw NotImplementedException();
    // Only the text elements are kept, in list order.
    target.setValue(textsOf(*value));
    keys.push_back(target.key());
}

void PubspecParse::parseName(const YamlValue& root, Keys& keys)
{
    parseText(root, keys, m_pubspec.m_name);
}

void PubspecParse::parseVersion(const YamlValue& root, Keys& keys)
{
    // Recorded even when missing: a manifest without a version has version 0.0.0.
    const auto text = textOrNothing(root.find("version"), "version");
    // "version:" with nothing after it and a missing key both give Version::parse("0.0.0"); a
    // version text is parsed as written.
    m_pubspec.m_version.setValue(Version::parse(text.value_or("0.0.0")));
    keys.push_back("version");
}

void PubspecParse::parseDescription(const YamlValue& root, Keys& keys)
{
    parseText(root, keys, m_pubspec.m_description);
}

void PubspecParse::parseEnvironment(const YamlValue& root, Keys& keys)
{
    const YamlValue* value = root.find("environment");
    if (!value)
        return;
    // Only a mapping is handled, and, unlike most sections, a null "environment" raises
    // NotImplementedException.
    if (!value->isMapping())
        throw NotImplementedException();
    Environment& environment = m_pubspec.m_environment;
    for (auto* target : {&environment.sdk(), &environment.toolkit()}) {
        // A missing or null constraint leaves its target unset; a non-text one raises TypeError
        // naming e.g. "environment.sdk".
        if (const auto text = textOrNothing(value->find(target->key()), "environment." + target->key()))
            target->setValue(VersionConstraint::parse(*text));
    }
    // Keys other than the SDK and toolkit constraints are kept in the environment itself, not at
    // the top level.
    environment.unparsed() = unparsedEntries(*value, {environment.sdk().key(), environment.toolkit().key()});
    keys.push_back("environment");
}

void PubspecParse::parsePublishTo(const YamlValue& root, Keys& keys)
{
    parseUri(root, keys, m_pubspec.m_publish_to);
}

void PubspecParse::parseHomepage(const YamlValue& root, Keys& keys)
{
    parseUri(root, keys, m_pubspec.m_homepage);
}

void PubspecParse::parseRepository(const YamlValue& root, Keys& keys)
{
    parseUri(root, keys, m_pubspec.m_repository);
}

void PubspecParse::parseIssueTracker(const YamlValue& root, Keys& keys)
{
    parseUri(root, keys, m_pubspec.m_issue_tracker);
}

void PubspecParse::parseDocumentation(const YamlValue& root, Keys& keys)
{
    parseUri(root, keys, m_pubspec.m_documentation);
}

void PubspecParse::parseFunding(const YamlValue& root, Keys& keys)
{
    parseUriList(root, keys, m_pubspec.m_funding);
}

void PubspecParse::parseDependencies(const YamlValue& root, Keys& keys, DependencyList& target, const std::string& key)
{
    const YamlValue* value = root.find(key);
    if (!value)
        return;
    if (value->isMapping()) {
        std::vector<std::shared_ptr<const Dependency>> dependencies;
        for (const auto& [name, entry] : value->entries()) {
            // A package name that is not a text raises TypeError, where unknown keys elsewhere
            // would simply be dropped.
            if (!name.isText())
                mismatch(key + " (a package name)", &name);
            // Each entry's place is named "dependencies.<name>" for errors from dependencyOf.
            dependencies.push_back(dependencyOf(name.text(), entry, key + "." + name.text()));
        }
        // An empty mapping leaves the target unset, as a null section does, but the key is still
        // recorded.
        if (!dependencies.empty())
            target.setValue(std::move(dependencies));
    } else if (!value->isNull()) {
        // A sequence or a text in place of the mapping is not handled; a null is accepted and sets
        // nothing.
        throw NotImplementedException();
    }
    keys.push_back(key);
}

void PubspecParse::parseExecutables(const YamlValue& root, Keys& keys)
{
    const YamlValue* value = root.find("executables");
    if (!value)
        return;
    std::vector<Executable> executables;
    if (value->isMapping()) {
        for (const auto& [name, script] : value->entries()) {
            // Names that are not texts are skipped; a null script gives an executable with an
            // unset script.
            if (name.isText())
                executables.emplace_back(name.text(), textOrNothing(&script, "executables." + name.text()));
        }
    } else if (value->isSequence()) {
        for (const auto& item : value->items()) {
            // The list form: elements that are not mappings are skipped.
            if (!item.isMapping())
                continue;
            // Each element names one executable by its first key.
            if (item.entries().empty())
                throw NotImplementedException();
            // Only the first key of each element is read; any further keys in it are dropped.
            const auto& [name, script] = item.entries().front();
            // The executable's name here must be a text, else TypeError.
            const std::string text = requiredText(&name, "executables (a name)");
            executables.emplace_back(text, textOrNothing(&script, "executables." + text));
        }
    } else {
        throw NotImplementedException();
    }
    m_pubspec.m_executables.setValue(std::move(executables));
    keys.push_back("executables");
}

void PubspecParse::parsePlatforms(const YamlValue& root, Keys& keys)
{
    const YamlValue* value = root.find("platforms");
    if (!value)
        return;
    std::vector<TargetPlatform> platforms;
    if (value->isMapping()) {
        // In the mapping form only the keys count; their values are ignored and names that are not
        // texts are skipped.
        for (const auto& [name, ignored] : value->entries()) {
            if (name.isText())
                platforms.emplace_back(name.text());
        }
    } else if (value->isSequence()) {
        for (const auto& name : value->items()) {
            if (name.isText())
                platforms.emplace_back(name.text());
        }
    } else {
        // Any other shape, including a null "platforms", is not handled.
        throw NotImplementedException();
    }
    m_pubspec.m_platforms.setValue(std::move(platforms));
    keys.push_back("platforms");
}

void PubspecParse::parseFalseSecrets(const YamlValue& root, Keys& keys)
{
    // File patterns, kept as written.
    const YamlValue* value = root.find(m_pubspec.m_false_secrets.key());
    if (!value)
        return;
    if (!value->isSequence())
        throw NotImplementedException();
    // Non-text elements are dropped; the texts are not parsed as URIs.
    m_pubspec.m_false_secrets.setValue(uriTextsOf(*value));
    keys.push_back(m_pubspec.m_false_secrets.key());
}

void PubspecParse::parseScreenshots(const YamlValue& root, Keys& keys)
{
    const YamlValue* value = root.find("screenshots");
    if (!value)
        return;
    if (!value->isSequence())
        throw NotImplementedException();
    std::vector<Screenshot> screenshots;
    for (const auto& item : value->items()) {
        // Elements that are not mappings are skipped without an error.
        if (!item.isMapping())
            continue;
        auto description = textOrNothing(item.find("description"), "screenshots.description");
        // Each screenshot must have a text path, while its description may be missing or null.
        const std::string path = requiredText(item.find("path"), "screenshots.path");
        screenshots.emplace_back(std::move(description), UriText(path), unparsedEntries(item, {"description", "path"}));
    }
    m_pubspec.m_screenshots.setValue(std::move(screenshots));
    keys.push_back("screenshots");
}

void PubspecParse::parseTopics(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_topics);
}

void PubspecParse::parseIgnoredAdvisories(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_ignored_advisories);
}

void PubspecParse::parsePackageAuthors(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_ks_package_authors);
}

void PubspecParse::parseStatus(const YamlValue& root, Keys& keys)
{
    parseText(root, keys, m_pubspec.m_ks_status);
}

void PubspecParse::parseToolkitSection(const YamlValue& root, Keys& keys)
{
    ToolkitSection& section = m_pubspec.m_toolkit;
    const YamlValue* value = root.find(section.key());
    if (!value)
        return;
    if (value->isMapping()) {
        // Each flag is read with flag(), so only a value whose text form is exactly "true" gives
        // true; a key that is present always sets the flag.
        for (auto* target : {&section.usesMaterialDesign(), &section.generate()}) {
            if (const YamlValue* setting = value->find(target->key()))
                target->setValue(flag(*setting));
        }
        if (const YamlValue* assets = value->find(section.assets().key())) {
            if (!assets->isSequence())
                throw NotImplementedException();
            std::vector<ToolkitAsset> entries;
            for (const auto& item : assets->items()) {
                // Plain texts become paths, mappings are kept whole; other elements are dropped.
                if (item.isText())
                    entries.emplace_back(item.text());
                else if (item.isMapping())
                    entries.emplace_back(item);
            }
            section.assets().setValue(std::move(entries));
        }
        if (const YamlValue* fonts = value->find(section.fonts().key())) {
            if (!fonts->isSequence())
                throw NotImplementedException();
            std::vector<FontFamily> families;
            for (const auto& item : fonts->items()) {
                // Every font family must be a mapping, but one without a "family" key is skipped.
                if (!item.isMapping())
                    throw NotImplementedException();
                if (!item.contains("family"))
                    continue;
                const std::string where = section.key() + ".fonts";
                // Stays unset when the family has no "fonts" key, and becomes an empty list when
                // that key holds an empty sequence, so the two cases write back differently.
                std::optional<std::vector<FontAsset>> assets;
                if (const YamlValue* files = item.find("fonts")) {
                    if (!files->isSequence())
                        throw NotImplementedException();
                    assets.emplace();
                    for (const auto& file : files->items()) {
                        if (!file.isMapping())
                            continue;
                        // A missing or null asset gives an empty path; style and weight keep their
                        // text form, so a number such as weight 700 is kept as its text.
                        const auto asset = textOrNothing(file.find("asset"), where + ".asset");
                        const YamlValue* style = file.find("style");
                        const YamlValue* weight = file.find("weight");
                        assets->emplace_back(
                            UriText(asset.value_or("")),
                            style && !style->isNull() ? std::optional(style->textForm()) : std::nullopt,
                            weight && !weight->isNull() ? std::optional(weight->textForm()) : std::nullopt,
                            unparsedEntries(file, {"asset", "style", "weight"}));
                    }
                }
                // A "family" key with a null value gives a family whose name is unset.
                families.emplace_back(textOrNothing(item.find("family"), where + ".family"), std::move(assets),
                                      unparsedEntries(item, {"family", "fonts"}));
            }
            section.fonts().setValue(std::move(families));
        }
        // The section's other keys are kept in the section, to be written after the known ones.
        section.unparsed() = unparsedEntries(*value,
                                             {section.usesMaterialDesign().key(), section.generate().key(),
                                              section.assets().key(), section.fonts().key()});
    } else if (!value->isNull()) {
        // A null section is recorded below but sets nothing; any other shape is not handled.
        throw NotImplementedException();
    }
    keys.push_back(section.key());
}

void PubspecParse::parseFormatting(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_ks_formatting);
}

void PubspecParse::parse_ks_after_analyze(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_ks_after_analyze);
}

void PubspecParse::parse_ks_after_generate(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_ks_after_generate);
}

void PubspecParse::parse_ks_after_make(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_ks_after_make);
}

void PubspecParse::parse_ks_before_analyze(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_ks_before_analyze);
}

void PubspecParse::parse_ks_before_generate(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_ks_before_generate);
}

void PubspecParse::parse_ks_before_make(const YamlValue& root, Keys& keys)
{
    parseTextList(root, keys, m_pubspec.m_ks_before_make);
}

void PubspecParse::parseMsixConfig(const YamlValue& root, Keys& keys)
{
    MsixConfig& config = m_pubspec.m_msix_config;
    const YamlValue* value = root.find(config.key());
    if (!value)
        return;
    // Only a mapping is handled; a null "msix_config" raises NotImplementedException.
    if (!value->isMapping())
        throw NotImplementedException();
    for (auto* target : {&config.displayName(), &config.publisherDisplayName(), &config.identityName(),
                         &config.msixVersion(), &config.logoPath(), &config.outputPath(), &config.outputName(),
                         &config.certificatePath(), &config.certificatePassword(), &config.capabilities()}) {
        if (const YamlValue* setting = value->find(target->key()))
            target->setValue(textOrNothing(setting, config.key() + "." + target->key()));
    }
    if (const YamlValue* setting = value->find(config.installCertificate().key()))
        config.installCertificate().setValue(flag(*setting));
    // Every key read above is excluded here, so only settings no member covers are kept for
    // writing back.
    config.unparsed() = unparsedEntries(*value,
                                        {config.displayName().key(), config.publisherDisplayName().key(),
                                         config.identityName().key(), config.msixVersion().key(),
                                         config.logoPath().key(), config.outputPath().key(), config.outputName().key(),
                                         config.certificatePath().key(), config.certificatePassword().key(),
                                         config.capabilities().key(), config.installCertificate().key()});
    keys.push_back(config.key());
}

} // namespace ks
