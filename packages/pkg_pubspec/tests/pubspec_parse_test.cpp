/*
 * Checks how KSPubspec::fromString reads manifest text in two ways. Each table row is either
 * parsed, turned back into JSON and compared as a compact dump, or expected to throw a particular
 * kind of exception. failureOf maps four exception types to a Failure value, so a row can state
 * its expected outcome without its own try block. An exception of any other type escapes failureOf
 * and fails the test. The later tests inspect the model directly: non-mapping roots, a small
 * manifest, and how a dependency with both url and path is classified and keyed for sorting.
 */
#include "pkg_pubspec/exceptions/yaml_exception.h"
#include "pkg_pubspec/models/git_dependency.h"
#include "pkg_pubspec/models/ks_pubspec.h"
#include "pkg_pubspec/models/path_dependency.h"

#include "pkg_core/exceptions/not_implemented_exception.h"
#include "pkg_core/exceptions/type_error.h"

#include "ks_platform/format_exception.h"

#include <gtest/gtest.h>

using ks::KSPubspec;

namespace
{

// Has one value per exception type that failureOf catches, plus none for a parse that returned;
// the test compares these values as ints.
enum class Failure
{
    none,
    // Covers malformed YAML, and also a duplicate key or a plain scalar that holds ": ", as the
    // table rows show.
    yaml,
    // Raised when a known key has a shape the model does not take, such as an empty funding or
    // environment, a list for dependencies or a number for flutter.
    notImplemented,
    // Raised for a scalar of the wrong kind, as with version: 1.0, which resolves to a real
    // instead of text.
    typeMismatch,
    // Raised for text of the right kind that does not parse, as with version: '1.0' or sdk: three.
    format,
};

// Writes the compact dump into json only when parsing and conversion both return. On a caught
// exception json keeps its old contents, which the test never reads for failing rows.
Failure failureOf(const std::string& text, std::string& json)
{
    try {
        // toJson and dump sit inside the try as well, so an exception while converting back is
        // reported the same way as one from parsing.
        json = KSPubspec::fromString(text).toJson().dump();
        return Failure::none;
    } catch (const ks::YamlException&) {
        return Failure::yaml;
    } catch (const ks::NotImplementedException&) {
        return Failure::notImplemented;
    } catch (const ks::TypeError&) {
        return Failure::typeMismatch;
    } catch (const ks::FormatException&) {
        return Failure::format;
    }
}

// Describes one table row: the input YAML, the expected compact JSON and the expected outcome.
// Rows that expect a failure put nullptr in json.
struct Case
{
    const char* yaml;
    const char* json; // the expected toJson, when the parse succeeds
    // Defaults to none, so a row that expects success gives only two fields.
    Failure failure = Failure::none;
};

const Case cases[] = {
    // The root.
    {"", "{}"},
    {"- a\n- b\n", "{}"},
    {"just text", "{}"},
    {"name: [\n", nullptr, Failure::yaml},
    {"name: a\nname: b\n", nullptr, Failure::yaml},
    {"description: A: b\n", nullptr, Failure::yaml},
    // Texts and the version.
    {"name: x\n", R"({"name":"x","version":"0.0.0"})"},
    {"name: x\nversion:\n", R"({"name":"x","version":"0.0.0"})"},
    {"version: 1.2.3-beta+5\n", R"({"version":"1.2.3-beta+5"})"},
    {"version: 1.0\n", nullptr, Failure::typeMismatch},
    {"version: '1.0'\n", nullptr, Failure::format},
    {"name: 12\n", nullptr, Failure::typeMismatch},
    {"name: true\n", nullptr, Failure::typeMismatch},
    {"name: '12'\n", R"({"name":"12","version":"0.0.0"})"},
    {"name:\ndescription: d\nks_status: ~\n", R"({"version":"0.0.0","description":"d"})"},
    {"ks_status: [x]\n", nullptr, Failure::typeMismatch},
    // URIs: nothing and an invalid one are unset, an empty one is kept.
    {"homepage:\nrepository: ''\nissue_tracker: 'http://h:port/'\ndocumentation: docs/\n",
     R"({"version":"0.0.0","repository":"","documentation":"docs/"})"},
    {"homepage: 5\n", nullptr, Failure::typeMismatch},
    {"funding:\n  - https://fund.example.invalid\n  - 'http://h:port/'\n  - 5\n",
     R"({"version":"0.0.0","funding":["https://fund.example.invalid"]})"},
    {"funding:\n", nullptr, Failure::notImplemented},
    {"false_secrets: a.txt\n", nullptr, Failure::notImplemented},
    // The environment.
    {"environment:\n  sdk: '>=3.0.0 <4.0.0'\n  flutter: ^3.10.0\n",
     R"({"version":"0.0.0","environment":{"sdk":">=3.0.0 <4.0.0","flutter":"^3.10.0"}})"},
    {"environment:\n  sdk:\n", R"({"version":"0.0.0"})"},
    {"environment:\n", nullptr, Failure::notImplemented},
    {"environment:\n  sdk: 3\n", nullptr, Failure::typeMismatch},
    {"environment:\n  sdk: three\n", nullptr, Failure::format},
    // Dependencies: every shape, written hosted, SDK, path, git, each group by name.
    {R"(dependencies:
  g4:
    git: https://git.example.invalid/g4.git
    ref: v1
  h2:
    hosted: https://pub.example.invalid
    version: ^2.0.0
  g1:
    git: https://git.example.invalid/g1.git
  h1: ^1.0.0
  p1:
    path: ../p1
  h3:
    hosted:
      url: https://pub.example.invalid
    version: ^3.0.0
  s1:
    sdk: flutter
  g2:
    git:
      url: https://git.example.invalid/g2.git
      ref: main
      path: sub
  h4:
    hosted:
      url: https://pub.example.invalid
      version: ^4.0.0
  g3:
    url: https://git.example.invalid/g3.git
    path: sub
  s2:
    sdk:
  unconstrained:
)",
     R"({"version":"0.0.0","dependencies":{"h1":"^1.0.0",)"
     R"("h2":{"hosted":"https://pub.example.invalid","version":"^2.0.0"},)"
     R"("h3":{"hosted":"https://pub.example.invalid","version":"^3.0.0"},)"
     R"("h4":{"hosted":"https://pub.example.invalid","version":"^4.0.0"},"unconstrained":null,)"
     R"("s1":{"sdk":"flutter"},"s2":{"sdk":null},"p1":{"path":"../p1"},)"
     R"("g1":{"git":"https://git.example.invalid/g1.git"},)"
     R"("g2":{"git":{"url":"https://git.example.invalid/g2.git","ref":"main","path":"sub"}},)"
     R"("g3":{"git":{"url":"https://git.example.invalid/g3.git","path":"sub"}},)"
     R"("g4":{"git":{"url":"https://git.example.invalid/g4.git","ref":"v1"}}}})"},
    {"dev_dependencies:\n  b: any\n  a: 1.2.3\ndependency_overrides:\n  c:\n    path: ../c\n",
     R"({"version":"0.0.0","dev_dependencies":{"a":"1.2.3","b":"any"},"dependency_overrides":{"c":{"path":"../c"}}})"},
    {"dependencies:\n", R"({"version":"0.0.0"})"},
    {"dependencies: {}\n", R"({"version":"0.0.0"})"},
    {"dependencies:\n  a:\n", R"({"version":"0.0.0","dependencies":{"a":null}})"},
    {"dependencies: [a]\n", nullptr, Failure::notImplemented},
    {"dependencies:\n  a: 1\n", nullptr, Failure::notImplemented},
    {"dependencies:\n  a: [1]\n", nullptr, Failure::notImplemented},
    {"dependencies:\n  a:\n    foo: bar\n", nullptr, Failure::notImplemented},
    {"dependencies:\n  a:\n    hosted: [x]\n    version: ^1.0.0\n", nullptr, Failure::notImplemented},
    {"dependencies:\n  a:\n    git: 5\n", nullptr, Failure::notImplemented},
    {"dependencies:\n  a:\n    hosted:\n      url: https://pub.example.invalid\n", nullptr, Failure::typeMismatch},
    {"dependencies:\n  a:\n    hosted: https://pub.example.invalid\n    version: 1.0\n", nullptr,
     Failure::typeMismatch},
    {"dependencies:\n  a:\n    path: 5\n", nullptr, Failure::typeMismatch},
    {"dependencies:\n  1: ^1.0.0\n", nullptr, Failure::typeMismatch},
    {"dependencies:\n  a: not-a-constraint\n", nullptr, Failure::format},
    // Executables and platforms.
    {"executables:\n  tool:\n  other: main\n  3: dropped\n",
     R"({"version":"0.0.0","executables":{"tool":null,"other":"main"}})"},
    {"executables:\n  - tool: main\n  - dropped\n  - other:\n",
     R"({"version":"0.0.0","executables":{"tool":"main","other":null}})"},
    {"executables:\n  - {}\n", nullptr, Failure::notImplemented},
    {"executables:\n", nullptr, Failure::notImplemented},
    {"executables:\n  tool: 5\n", nullptr, Failure::typeMismatch},
    {"platforms:\n  macos:\n  linux:\n", R"({"version":"0.0.0","platforms":{"linux":"","macos":""}})"},
    {"platforms: [web, 1, android]\n", R"({"version":"0.0.0","platforms":{"android":"","web":""}})"},
    {"platforms: web\n", nullptr, Failure::notImplemented},
    // Screenshots.
    {"screenshots:\n  - description: d\n    path: shot.png\n  - dropped\n  - path: ''\n",
     R"({"version":"0.0.0","screenshots":[{"description":"d","path":"shot.png"},{"path":""}]})"},
    {"screenshots:\n  - description: d\n", nullptr, Failure::typeMismatch},
    {"screenshots:\n", nullptr, Failure::notImplemented},
    // Text lists: sorted, except the build hooks; other elements dropped.
    {"topics: [b, 3, a]\nignored_advisories: [z, y]\n",
     R"({"version":"0.0.0","topics":["a","b"],"ignored_advisories":["y","z"]})"},
    {"topics: []\n", R"({"version":"0.0.0","topics":[]})"},
    {"topics:\n", nullptr, Failure::notImplemented},
    {"ks_before_make: [b, a]\nks_formatting: [d, c]\nks_after_make: [z, y]\nks_status: beta\n"
     "ks_package_authors: [Bo, Al]\nks_before_analyze: [2, s, r]\nks_after_generate: [q, p]\n",
     R"({"version":"0.0.0","ks_package_authors":["Al","Bo"],"ks_status":"beta","ks_formatting":["c","d"],)"
     R"("ks_after_generate":["q","p"],"ks_after_make":["z","y"],"ks_before_analyze":["s","r"],"ks_before_make":["b","a"]})"},
    {"ks_after_analyze: make\n", nullptr, Failure::notImplemented},
    // The toolkit section.
    {"flutter:\n", R"({"version":"0.0.0"})"},
    {"flutter: {}\n", R"({"version":"0.0.0"})"},
    {"flutter: 3\n", nullptr, Failure::notImplemented},
    {R"(flutter:
  uses-material-design: True
  generate: 'True'
  assets: [images/, 'http://h:port/', 3]
  fonts:
    - family: Sans
      fonts:
        - asset: fonts/Sans.ttf
          weight: 700
        - asset: fonts/Sans-Italic.ttf
          style: italic
        - dropped
    - family: Empty
    - fonts: []
)",
     R"({"version":"0.0.0","flutter":{"uses-material-design":true,"generate":false,)"
     R"("assets":["images/","http://h:port/"],)"
     R"("fonts":[{"family":"Sans","fonts":[{"asset":"fonts/Sans.ttf","weight":700},)"
     R"({"asset":"fonts/Sans-Italic.ttf","style":"italic"}]},{"family":"Empty"}]}})"},
    {"flutter:\n  generate:\n", R"({"version":"0.0.0","flutter":{"generate":false}})"},
    {"flutter:\n  assets: images/\n", nullptr, Failure::notImplemented},
    {"flutter:\n  fonts: [3]\n", nullptr, Failure::notImplemented},
    {"flutter:\n  fonts:\n    - family: Sans\n      fonts: Sans.ttf\n", nullptr, Failure::notImplemented},
    // The Windows installer section.
    {"msix_config:\n  capabilities: internetClient\n  install_certificate: false\n  certificate_password: s3cret\n"
     "  display_name: Shop\n",
     R"({"version":"0.0.0","msix_config":{"display_name":"Shop","certificate_password":"s3cret",)"
     R"("capabilities":"internetClient","install_certificate":false}})"},
    {"msix_config:\n  publisher_display_name: Maker\n",
     R"({"version":"0.0.0","msix_config":{"publisher_display_name":"Maker"}})"},
    {"msix_config:\n", nullptr, Failure::notImplemented},
    {"msix_config:\n  display_name: 3\n", nullptr, Failure::typeMismatch},
    // Unknown keys are kept, last and in their order; keys that are no texts are dropped.
    {"zeta: {b: 1}\nname: x\n1: dropped\nalpha: [1, two, {c: ~}]\n",
     R"({"name":"x","version":"0.0.0","zeta":{"b":1},"alpha":[1,"two",{"c":null}]})"},
};

} // namespace

// Runs every row through failureOf. The JSON is compared only when both the row and the parse
// report success, so an unexpected failure shows up as a kind mismatch and a null json is never
// compared.
TEST(PubspecParse, ReadsEveryKeyOrFailsWithTheRightKind)
{
    for (const auto& c : cases) {
        std::string json;
        const Failure failure = failureOf(c.yaml, json);
        EXPECT_EQ(int(failure), int(c.failure)) << c.yaml;
        if (c.failure == Failure::none && failure == Failure::none) {
            EXPECT_EQ(json, c.json) << c.yaml;
        }
    }
}

// Empty text, a comment-only document, a sequence root and a null root each give a model with no
// version and no unparsed keys. A mapping root instead defaults the version to 0.0.0.
TEST(PubspecParse, EmptyOrNonMappingTextLeavesTheVersionUnset)
{
    for (const char* text : {"", "# only a comment\n", "[1, 2]\n", "~\n"}) {
        const KSPubspec pubspec = KSPubspec::fromString(text);
        // version().value() is tested for truth, so an unset version reads as false here.
        EXPECT_FALSE(pubspec.version().value()) << text;
        EXPECT_TRUE(pubspec.unparsed().empty()) << text;
    }
    EXPECT_EQ(KSPubspec::fromString("name: x\n").version().value()->toString(), "0.0.0");
}

// Reads name, version and description from a short three-key manifest and checks each accessor
// against the text.
TEST(PubspecParse, ReadsTheUpdateCheckManifest)
{
    const KSPubspec pubspec = KSPubspec::fromString("name: shop_tool\nversion: 0.0.13\ndescription: Shop tool.\n");
    EXPECT_EQ(pubspec.name().value(), "shop_tool");
    EXPECT_EQ(pubspec.version().value()->toString(), "0.0.13");
    EXPECT_EQ(pubspec.description().value(), "Shop tool.");

    // A missing description reaches the parser as the word null: nothing.
    EXPECT_FALSE(KSPubspec::fromString("name: a\nversion: 1.0.0\ndescription: null\n").description().value());
}

// url together with path, and no git key, makes a git dependency with path as its subfolder; path
// alone makes a path dependency.
TEST(PubspecParse, DependencyWithPathAndUrlIsAGitDependencyInASubfolder)
{
    const KSPubspec pubspec = KSPubspec::fromString(
        "dependencies:\n  a:\n    url: https://git.example.invalid/a.git\n    path: pkgs/a\n  b:\n    path: ../b\n");
    // The dependency list keeps input order, a then b, even though b's key "2: b" sorts before a's
    // "4: a". The grouped and sorted order seen in the table comes from toJson.
    const auto& dependencies = *pubspec.dependencies().value();
    ASSERT_EQ(dependencies.size(), 2u);
    const auto* git = dynamic_cast<const ks::GitDependency*>(dependencies[0].get());
    ASSERT_NE(git, nullptr);
    EXPECT_EQ(git->path().value(), "pkgs/a");
    // A sort key is a group digit, a colon, a space and the name; the git group's digit is higher
    // than the path group's.
    EXPECT_EQ(git->sortKey(), "4: a");
    EXPECT_NE(dynamic_cast<const ks::PathDependency*>(dependencies[1].get()), nullptr);
    EXPECT_EQ(dependencies[1]->sortKey(), "2: b");
}
