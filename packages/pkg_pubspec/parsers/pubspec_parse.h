/*
 * Declares a parser that holds a reference to one KSPubspec and fills it from YAML text through
 * parse. Each top-level manifest key has its own private parser, and every one of them takes the
 * parsed YamlValue root and one shared Keys list of strings. All dependency sections go through a
 * single routine that is told which list to fill. Four helpers cover the shapes that recur across
 * keys: text, URI, URI list and text list.
 */
#pragma once

#include "pkg_pubspec/models/ks_pubspec.h"
#include "pkg_pubspec/utils/yaml_value.h"

#include <string>
#include <vector>

namespace ks
{

// Fills one manifest from YAML text; used by KSPubspec::fromString for one call.
class PubspecParse
{
public:
    explicit PubspecParse(KSPubspec& pubspec);

    // Returns the bound manifest, filled. The first key parser that fails ends the parse.
    KSPubspec& parse(const std::string& text);

private:
    using Keys = std::vector<std::string>;

    void parseName(const YamlValue& root, Keys& keys);
    void parseVersion(const YamlValue& root, Keys& keys);
    void parseDescription(const YamlValue& root, Keys& keys);
    void parseEnvironment(const YamlValue& root, Keys& keys);
    void parsePublishTo(const YamlValue& root, Keys& keys);
    void parseHomepage(const YamlValue& root, Keys& keys);
    void parseRepository(const YamlValue& root, Keys& keys);
    void parseIssueTracker(const YamlValue& root, Keys& keys);
    void parseDocumentation(const YamlValue& root, Keys& keys);
    void parseFunding(const YamlValue& root, Keys& keys);
    // One routine serves every dependency section: the caller passes the DependencyList to fill
    // and the YAML key it is read from, so no section needs its own parsing code.
    void parseDependencies(const YamlValue& root, Keys& keys, DependencyList& target, const std::string& key);
    void parseExecutables(const YamlValue& root, Keys& keys);
    void parsePlatforms(const YamlValue& root, Keys& keys);
    void parseFalseSecrets(const YamlValue& root, Keys& keys);
    void parseScreenshots(const YamlValue& root, Keys& keys);
    void parseTopics(const YamlValue& root, Keys& keys);
    void parseIgnoredAdvisories(const YamlValue& root, Keys& keys);
    void parsePackageAuthors(const YamlValue& root, Keys& keys);
    void parseStatus(const YamlValue& root, Keys& keys);
    void parseToolkitSection(const YamlValue& root, Keys& keys);
    void parseFormatting(const YamlValue& root, Keys& keys);
    // One parser per ks_ hook key, covering before and after for each of analyze, generate and
    // make; the names keep the YAML key spelling.
    void parse_ks_after_analyze(const YamlValue& root, Keys& keys);
    void parse_ks_after_generate(const YamlValue& root, Keys& keys);
    void parse_ks_after_make(const YamlValue& root, Keys& keys);
    void parse_ks_before_analyze(const YamlValue& root, Keys& keys);
    void parse_ks_before_generate(const YamlValue& root, Keys& keys);
    void parse_ks_before_make(const YamlValue& root, Keys& keys);
    void parseMsixConfig(const YamlValue& root, Keys& keys);

    // Shared shapes: a text-or-nothing value, a URI value, a list of URIs, a list of texts.
    void parseText(const YamlValue& root, Keys& keys, KeyValue<std::string>& target);
    void parseUri(const YamlValue& root, Keys& keys, KeyValue<Uri>& target);
    void parseUriList(const YamlValue& root, Keys& keys, KeyList<Uri>& target);
    void parseTextList(const YamlValue& root, Keys& keys, KeyList<std::string>& target);

    // A reference, not a copy: parse writes into and returns the manifest given to the
    // constructor, so that manifest must outlive this parser.
    KSPubspec& m_pubspec;
};

} // namespace ks
