#include "pkg_pubspec/models/ks_pubspec.h"
#include "pkg_pubspec/utils/yaml_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using ks::KSPubspec;
using ks::YamlReader;

namespace
{

// Shapes taken from real manifests. Each is written in the order and form the model writes, so
// the written manifest must say exactly what the input says, key for key.
struct Shape
{
    const char* name;
    const char* yaml;
};

const Shape shapes[] = {
    {"asset paths with blanks, non-ASCII letters and a per cent sign", R"(name: gallery
version: 1.0.0
flutter:
  assets:
    - assets/images/my photo.png
    - assets/images/café/crème brûlée.jpg
    - assets/100%.png
    - assets/icons/
)"},
    {"a Windows path dependency", R"(name: app
version: 1.0.0
dependencies:
  local_pkg:
    path: ..\local_pkg
  shared:
    path: C:\src\shared code
)"},
    {"SSH git addresses", R"(name: app
version: 1.0.0
dependencies:
  lib:
    git: git@host.example:org/lib.git
  other:
    git: ssh://git@host.example/org/other.git
  private_lib:
    git:
      url: git@github.example:org/private_lib.git
      ref: v2.1.0
      path: packages/private lib
)"},
    {"font weights as numbers", R"(name: app
version: 1.0.0
flutter:
  fonts:
    - family: Inter
      fonts:
        - asset: fonts/Inter-Regular.ttf
        - asset: fonts/Inter-Medium.ttf
          weight: 500
        - asset: fonts/Inter-Italic.ttf
          style: italic
          weight: 400
    - family: Noto Sans
      fonts:
        - asset: fonts/Noto Sans/NotoSans-Bold.ttf
          weight: 700
)"},
    {"font families without a font list or without a name", R"(name: app
version: 1.0.0
flutter:
  fonts:
    - family: Planned
      status: draft
    - family:
      fonts:
        - asset: fonts/Unnamed.ttf
)"},
    {"a plugin's toolkit section", R"(name: camera
version: 0.10.5
description: A plugin for the camera.
flutter:
  plugin:
    platforms:
      android:
        package: com.example.camera
        pluginClass: CameraPlugin
      ios:
        pluginClass: CameraPlugin
      web:
        pluginClass: CameraWeb
        fileName: camera_web.dart
)"},
    {"a module, shaders and toolkit settings beside the known keys", R"(name: module_app
version: 1.0.0+3
flutter:
  uses-material-design: true
  generate: true
  assets:
    - assets/
  fonts:
    - family: Icons
      fonts:
        - asset: fonts/Icons.ttf
      variable: false
  shaders:
    - shaders/blur.frag
  module:
    androidX: true
    androidPackage: com.example.module
    iosBundleIdentifier: com.example.module
  config:
    enable-swift-package-manager: true
  disable-swift-package-manager: false
)"},
    {"unknown keys of the environment, screenshots and the Windows installer", R"(name: app
version: 2.0.0
environment:
  sdk: ">=3.0.0 <4.0.0"
  flutter: ">=3.10.0"
  ohos: ">=1.0.0"
screenshots:
  - description: The main window
    path: doc/screen shots/main window.png
    alt: Main window with the report
msix_config:
  display_name: Shop tool
  msix_version: 1.0.0.0
  languages: en-us, nl-nl
  architecture: x64
)"},
    {"file patterns of false secrets", R"(name: app
version: 1.0.0
false_secrets:
  - /lib/src/**/test key.pem
  - /test/data/[abc].json
)"},
    {"empty quoted texts beside platforms and executables that name nothing", R"(name: app
version: 1.0.0
description: ""
executables:
  app:
  tool: run_tool
platforms:
  linux:
  windows:
topics:
  - ""
  - shop
notes: ""
)"},
};

nlohmann::ordered_json meaningOf(const std::string& yaml)
{
    return YamlReader::read(yaml).toJson();
}

// A seed of the manifest fuzz target.
std::string corpusFile(const std::string& name)
{
    std::ifstream file(std::string(KS_MANIFEST_CORPUS) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(PubspecRoundTrip, AManifestWrittenBackSaysWhatItRead)
{
    for (const auto& [name, yaml] : shapes) {
        SCOPED_TRACE(name);
        const KSPubspec read = KSPubspec::fromString(yaml);
        const std::string written = read.toString();
        EXPECT_EQ(meaningOf(written), meaningOf(yaml)) << written;
        const KSPubspec again = KSPubspec::fromString(written);
        EXPECT_EQ(again.toJson(), read.toJson());
        EXPECT_EQ(again.toString(), written);
    }
}

// Manifests that were once written back as another one, or as text that no reader takes: each is
// written as it says here, reads back as the same manifest and is written again the same.
TEST(PubspecRoundTrip, WritesBackWhatWasOnceLost)
{
    const std::string longKey(1100, 'k');
    const std::pair<std::string, std::string> cases[] = {
        {"empty_family_name.yaml", R"(name: fonts
version: 0.0.0
flutter:
  fonts:
    - family: ""
      fonts:
        - asset: fonts/Regular.ttf
        - asset: fonts/Bold.ttf
          weight: 700
)"},
        // Any version of the package; sorted among the hosted dependencies.
        {"dependency_without_version.yaml",
         "name: app\nversion: 0.0.0\ndependencies:\n  http: ^1.0.0\n  markdown: \n"
         "dev_dependencies:\n  test: \n"},
        {"unknown_keys_in_dependencies.yaml", R"(name: app
version: 0.0.0
dependencies:
  hosted_pkg:
    hosted: https://pub.example.invalid
    version: ^1.0.0
    custom: 42
  old_hosted:
    hosted:
      url: https://pub.example.invalid
      name: old_hosted
    version: ^2.0.0
  sdk_pkg:
    sdk: flutter
    custom: 42
  path_pkg:
    path: ../path_pkg
    custom: 42
  git_pkg:
    git:
      url: https://git.example.invalid/git_pkg.git
      custom: 42
    also: 43
)"},
        {"msix_without_display_name.yaml", R"(name: app
version: 0.0.0
msix_config:
  publisher_display_name: Maker
  msix_version: 1.0.0.0
  languages: en-us, nl-nl
)"},
        // An empty text keeps its quotes; an executable without a script is written with nothing.
        {"empty_texts.yaml",
         "name: app\nversion: 0.0.0\npublish_to: \"\"\nhomepage: \"\"\nrepository: \"\"\n"
         "issue_tracker: \"\"\ndocumentation: \"\"\nexecutables:\n  app: \"\"\n  tool: \n"
         R"(screenshots:
  - description: ""
    path: shot.png
dependencies:
  sub:
    git:
      url: https://git.example.invalid/sub.git
      path: ""
flutter:
  fonts:
    - family: Sans
      fonts:
        - asset: ""
          weight: 400
msix_config:
  display_name: ""
ks_status: ""
)"},
        {"asset_entries.yaml", R"(name: app
version: 0.0.0
flutter:
  assets:
    - assets/images/
    - path: assets/logo.svg
      transformers:
        - package: vector_graphics_compiler
    - path: assets/paid/
      flavors:
        - premium
)"},
        // A typo that allows no version stays as it was typed.
        {"constraint_allowing_nothing.yaml", R"(name: app
version: 0.0.0
environment:
  sdk: ">=2.0.0 <1.0.0"
dependencies:
  http: 1.0.0 2.0.0
)"},
        // No reader takes a key of more than 1,024 bytes before a colon.
        {"long_key.yaml",
         "name: app\nversion: 0.0.0\n? " + longKey + "\n: v\nplugin:\n  ? " + longKey + "\n  :\n    - 1\n"},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        const std::string input = corpusFile(file);
        ASSERT_FALSE(input.empty());
        const KSPubspec read = KSPubspec::fromString(input);
        const std::string written = read.toString();
        EXPECT_EQ(written, expected);
        const KSPubspec again = KSPubspec::fromString(written);
        EXPECT_EQ(again.toJson(), read.toJson());
        EXPECT_EQ(again.toString(), written);
    }
}

// Old Mac files end their lines with a lone carriage return; Windows files with one before the
// line feed. Either reads as the same manifest as with line feeds alone.
TEST(PubspecRoundTrip, EveryLineBreakReadsTheSame)
{
    const std::string yaml = shapes[0].yaml;
    for (const std::string lineBreak : {"\r", "\r\n"}) {
        std::string other;
        for (const char c : yaml)
            other += c == '\n' ? lineBreak : std::string(1, c);
        const KSPubspec read = KSPubspec::fromString(other);
        EXPECT_EQ(read.name().value(), "gallery");
        EXPECT_EQ(read.toString(), KSPubspec::fromString(yaml).toString());
    }
}

// What the model keeps is what the toolkit reads: the texts as written and a weight as a number.
TEST(PubspecRoundTrip, PathsKeepTheirTextAndWeightsTheirNumber)
{
    const KSPubspec pubspec = KSPubspec::fromString(shapes[3].yaml);
    const auto& inter = pubspec.toolkit().fonts().value()->at(0);
    EXPECT_EQ(inter.fonts().value()->at(1).weight().value(), "500");
    EXPECT_NE(pubspec.toString().find("\n          weight: 500\n"), std::string::npos) << pubspec.toString();

    const KSPubspec assets = KSPubspec::fromString(shapes[0].yaml);
    ASSERT_EQ(assets.toolkit().assets().value()->size(), 4u);
    EXPECT_EQ(assets.toolkit().assets().value()->at(2).toString(), "assets/100%.png");
    EXPECT_EQ(assets.toolkit().assets().value()->at(2).uri(), std::nullopt); // no URI reference
    EXPECT_EQ(assets.toolkit().assets().value()->at(0).uri()->path(), "assets/images/my%20photo.png");

    const KSPubspec git = KSPubspec::fromString(shapes[2].yaml);
    EXPECT_EQ(git.toJson()["dependencies"]["lib"]["git"], "git@host.example:org/lib.git");
}
