/*
 * Tests how a manifest is written back out as JSON and as YAML. Known keys come in a fixed order,
 * then unknown keys in the order they were read, and quotes appear only where a plain value would
 * read back differently. The tests also check that the written YAML parses back to the same
 * manifest. Mapping keys that are not text fail only when writing YAML, and the error names where
 * the value stands. Type errors name the place without quoting the value, and a name given to two
 * dependencies is written only once.
 */
#include "pkg_pubspec/exceptions/yaml_exception.h"
#include "pkg_pubspec/models/hosted_dependency.h"
#include "pkg_pubspec/models/ks_pubspec.h"
#include "pkg_pubspec/models/path_dependency.h"

#include "pkg_core/exceptions/type_error.h"

#include <gtest/gtest.h>

using ks::KSPubspec;

namespace
{

// The input mixes quoted and plain text, a text that looks like a bool, values holding ": ", a
// block scalar, empty platform entries and nested unknown keys, so each quoting and ordering rule
// gets exercised.
const char* const fullManifest = R"(name: shop_tool
description: 'A tool.'
version: 1.2.3
homepage: https://example.invalid/shop
publish_to: none
environment:
  sdk: '>=3.0.0 <4.0.0'
dependencies:
  zeta: ^1.0.0
  alpha:
    git:
      url: https://git.example.invalid/alpha.git
      ref: main
  beta:
    path: ../beta
  gamma:
    sdk: flutter
dev_dependencies:
  test: any
platforms:
  macos:
  linux:
topics: [shop, duplicates, media]
flutter:
  uses-material-design: true
  assets:
    - assets/configuration/
  fonts:
    - family: Sans
      fonts:
        - asset: fonts/Sans.ttf
          weight: 700
msix_config:
  display_name: Shop tool
  certificate_password: 's3cret: yes'
  install_certificate: false
ks_status: "true"
ks_before_make:
  - make icons
  - 'make: all'
notes: |
  first line
  second line
extra:
  nested: {a: 1}
)";

} // namespace

TEST(PubspecOutput, AnEmptyManifestWritesNothing)
{
    EXPECT_EQ(KSPubspec().toJson().dump(), "{}");
    // An empty document, which reads back as the same empty manifest (no version either).
    EXPECT_EQ(KSPubspec().toString(), "");
    // An empty document reads back with no version, while any text that sets a name gains version
    // 0.0.0, as the non-text key test shows.
    EXPECT_EQ(KSPubspec::fromString(KSPubspec().toString()).toJson().dump(), "{}");
}

TEST(PubspecOutput, WritesTheKnownKeysInTheirOrderThenTheUnknownOnes)
{
    const KSPubspec pubspec = KSPubspec::fromString("x: 1\ndescription: d\nversion: 1.0.0\nname: n\n");
    // Input order x, description, version, name comes out as name, version, description, then the
    // unknown x.
    EXPECT_EQ(pubspec.toJson().dump(), R"({"name":"n","version":"1.0.0","description":"d","x":1})");
}

TEST(PubspecOutput, WritesYamlWithQuotesOnlyWhereNeeded)
{
    // Quotes stay only where plain text would change meaning. The sdk range starts with '>',
    // "true" would read as a bool, and two values contain ": ". Topics and platforms come out
    // sorted, dependencies come out by kind then name, and the flow mapping {a: 1} becomes block
    // style.
    EXPECT_EQ(KSPubspec::fromString(fullManifest).toString(), R"(name: shop_tool
version: 1.2.3
description: A tool.
publish_to: none
homepage: https://example.invalid/shop
environment:
  sdk: ">=3.0.0 <4.0.0"
platforms:
  linux: 
  macos: 
topics:
  - duplicates
  - media
  - shop
dependencies:
  zeta: ^1.0.0
  gamma:
    sdk: flutter
  beta:
    path: ../beta
  alpha:
    git:
      url: https://git.example.invalid/alpha.git
      ref: main
dev_dependencies:
  test: any
flutter:
  uses-material-design: true
  assets:
    - assets/configuration/
  fonts:
    - family: Sans
      fonts:
        - asset: fonts/Sans.ttf
          weight: 700
msix_config:
  display_name: Shop tool
  certificate_password: "s3cret: yes"
  install_certificate: false
ks_status: "true"
ks_before_make:
  - make icons
  - "make: all"
notes: |
  first line
  second line
extra:
  nested:
    a: 1
)");
}

TEST(PubspecOutput, WrittenTextReadsBackAsTheSameManifest)
{
    const KSPubspec pubspec = KSPubspec::fromString(fullManifest);
    const KSPubspec again = KSPubspec::fromString(pubspec.toString());
    // The platforms' empty texts read back as nothing; everything else is the same.
    EXPECT_EQ(again.toJson(), pubspec.toJson());
}

TEST(PubspecOutput, AnUnknownValueWithNonTextKeysFailsOnlyAsText)
{
    const KSPubspec pubspec = KSPubspec::fromString("name: n\nodd:\n  1: one\n  true: yes\n");
    // JSON turns the mapping keys 1 and true into the texts "1" and "true", but the YAML writer
    // refuses them; version 0.0.0 is filled in because the text has none.
    EXPECT_EQ(pubspec.toJson().dump(), R"({"name":"n","version":"0.0.0","odd":{"1":"one","true":"yes"}})");
    EXPECT_THROW((void)pubspec.toString(), ks::YamlException);

    // The same inside a section, named by where it stands.
    for (const auto& [yaml, where] : {std::pair{"flutter:\n  plugin:\n    1: one\n", "flutter.plugin"},
                                      {"flutter:\n  fonts:\n    - family: F\n      fonts:\n        - asset: f.ttf\n"
                                       "          axes: {1: wght}\n",
                                       "flutter.fonts.fonts.axes"},
                                      {"environment:\n  ohos: {2: x}\n", "environment.ohos"}}) {
        try {
            (void)KSPubspec::fromString(yaml).toString();
            // Reached only if writing YAML did not throw, which would mean the non-text key was
            // accepted.
            ADD_FAILURE() << yaml;
        } catch (const ks::YamlException& e) {
            // The place is a dotted key path that skips list positions, so the fonts case reads
            // flutter.fonts.fonts.axes.
            EXPECT_EQ(e.message(),
                      "cannot write the value of \"" + std::string(where)
                          + "\": it holds a mapping key that is not a text");
        }
    }
}

TEST(PubspecOutput, ErrorsNeverQuoteAValue)
{
    try {
        KSPubspec::fromString("msix_config:\n  display_name: Shop\n  certificate_password: 12345678\n");
        FAIL();
    } catch (const ks::TypeError& e) {
        // The message names the key path and both kinds, found and expected, but never the number
        // itself.
        EXPECT_EQ(e.message(),
                  "Type mismatch at \"msix_config.certificate_password\": expected a text, found a number");
    }
}

// A list built with two dependencies of one name writes that name once, as a map would: in the first
// one's place, with the last one's description.
TEST(PubspecOutput, TwoDependenciesOfOneNameAreWrittenOnce)
{
    KSPubspec pubspec;
    pubspec.name().setValue("app");
    pubspec.dependencies().setValue(std::vector<std::shared_ptr<const ks::Dependency>>{
        std::make_shared<ks::PathDependency>("x", ks::UriText("../x")),
        std::make_shared<ks::HostedDependency>("zeta", ks::VersionConstraint::any()),
        std::make_shared<ks::HostedDependency>("x", ks::VersionConstraint::parse("^1.0.0")),
    });
    // Sorting puts hosted x ("0: x"), then hosted zeta, then path x. Writing to a map puts x
    // first, zeta second, and then the path entry overwrites x's value in place, giving x: path
    // ../x followed by zeta: any.
    EXPECT_EQ(pubspec.toString(), "name: app\ndependencies:\n  x:\n    path: ../x\n  zeta: any\n");
    EXPECT_EQ(pubspec.toJson().dump(), R"({"name":"app","dependencies":{"x":{"path":"../x"},"zeta":"any"}})");
}
