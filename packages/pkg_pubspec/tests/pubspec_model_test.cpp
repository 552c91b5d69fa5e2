/*
 * Tests the model's building blocks directly, without parsing. They cover when a KeyValue counts
 * as present and what it writes, text forms that hide a secret, KeyList presence apart from
 * emptiness, and how a DependencyList orders, removes and writes its entries.
 */
#include "pkg_pubspec/models/dependencies.h"
#include "pkg_pubspec/models/font_family.h"
#include "pkg_pubspec/models/git_dependency.h"
#include "pkg_pubspec/models/hosted_dependency.h"
#include "pkg_pubspec/models/key_list.h"
#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/msix_config.h"
#include "pkg_pubspec/models/path_dependency.h"
#include "pkg_pubspec/models/sdk_dependency.h"

#include <gtest/gtest.h>

using ks::KeyList;
using ks::KeyValue;
using ks::Uri;

TEST(KeyValue, OptionalValuesArePresentOnlyWithANonEmptyTextForm)
{
    // The second argument marks the value optional. An optional value with no text, or with empty
    // text, is absent. A non-optional value with no value still counts as present.
    EXPECT_TRUE(KeyValue<std::string>("name").isPresent());
    EXPECT_FALSE(KeyValue<std::string>("status", true).isPresent());
    EXPECT_FALSE(KeyValue<std::string>("status", true, "").isPresent());
    EXPECT_TRUE(KeyValue<std::string>("status", true, "beta").isPresent());
    EXPECT_FALSE(KeyValue<Uri>("homepage", true, Uri()).isPresent());
    // An optional bool set to false is present, because its text form "false" is not empty.
    EXPECT_TRUE(KeyValue<bool>("generate", true, false).isPresent());

    // An unset value that is not optional is present but writes nothing.
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    KeyValue<std::string>("name").toJson(map);
    KeyValue<bool>("generate", true, false).toJson(map);
    KeyValue<Uri>("homepage", true, Uri::parse("https://example.invalid/a")).toJson(map);
    // The unset name writes no key at all; ordered_json keeps the remaining keys in the order they
    // were written.
    EXPECT_EQ(map.dump(), R"({"generate":false,"homepage":"https://example.invalid/a"})");
}

TEST(KeyValue, TextFormsHideASecret)
{
    EXPECT_EQ(KeyValue<std::string>("name", false, "tool").toString(), "name: tool");
    EXPECT_EQ(KeyValue<std::string>("name").toString(), "name: null");

    ks::MsixConfig config;
    config.certificatePassword().setValue("s3cret");
    // The password is hidden only in the text form; toJson writes the stored value unchanged.
    EXPECT_EQ(config.certificatePassword().toString(), "certificate_password: <hidden>");
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    config.displayName().setValue("Shop");
    config.toJson(map);
    EXPECT_EQ(map["msix_config"]["certificate_password"], "s3cret");

    const ks::FontAsset asset(ks::UriText("fonts/a.ttf"), std::nullopt, "700");
    // An unset optional field prints as null in the text form.
    EXPECT_EQ(asset.toString(), "asset: fonts/a.ttf, style: null, weight: 700");
    EXPECT_EQ(ks::FontFamily("Sans", std::nullopt).toString(), "family: Sans, KeyList<FontAsset>");
}

TEST(KeyList, IsPresentWhenSetAndEmptyWithoutElements)
{
    KeyList<std::string> topics("topics");
    EXPECT_FALSE(topics.isPresent());
    EXPECT_TRUE(topics.isEmpty());
    // Setting an empty vector makes the list present while it stays empty, so presence and
    // emptiness are separate questions.
    topics.setValue(std::vector<std::string>{});
    EXPECT_TRUE(topics.isPresent());
    EXPECT_TRUE(topics.isEmpty());
    topics.setValue(std::vector<std::string>{"a"});
    EXPECT_FALSE(topics.isEmpty());
}

TEST(DependencyList, SortsByKindThenNameAndRemovesByExactName)
{
    ks::Dependencies dependencies;
    EXPECT_TRUE(dependencies.keys().empty());
    dependencies.remove("x"); // an unset list stays unset
    EXPECT_FALSE(dependencies.isPresent());

    const auto any = ks::VersionConstraint::any();
    // sortKey puts a kind number before the name: hosted 0, sdk 1, path 2, git 4. value() keeps
    // the order given, with zeta first. toJson sorts by that key, so the hosted X comes before the
    // hosted zeta because an uppercase letter sorts before a lowercase one. remove("x") drops both
    // the hosted and the path entry named x but keeps X, since names are matched exactly, case
    // included.
    dependencies.setValue(std::vector<std::shared_ptr<const ks::Dependency>>{
        std::make_shared<ks::HostedDependency>("zeta", any),
        std::make_shared<ks::GitDependency>("alpha", ks::UriText("https://git.example.invalid/a.git")),
        std::make_shared<ks::PathDependency>("beta", ks::UriText("../beta")),
        std::make_shared<ks::SdkDependency>("gamma", "flutter"),
        std::make_shared<ks::HostedDependency>("x", any),
        std::make_shared<ks::HostedDependency>("X", any),
        std::make_shared<ks::PathDependency>("x", ks::UriText("../x")),
    });
    EXPECT_EQ(dependencies.value()->at(0)->sortKey(), "0: zeta");
    EXPECT_EQ(dependencies.value()->at(1)->sortKey(), "4: alpha");
    EXPECT_EQ(dependencies.value()->at(2)->sortKey(), "2: beta");
    EXPECT_EQ(dependencies.value()->at(3)->sortKey(), "1: gamma");

    dependencies.remove("x");
    EXPECT_EQ(dependencies.keys(), (std::vector<std::string>{"zeta", "alpha", "beta", "gamma", "X"}));

    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    dependencies.toJson(map);
    std::vector<std::string> written;
    for (const auto& [name, value] : map["dependencies"].items())
        written.push_back(name);
    EXPECT_EQ(written, (std::vector<std::string>{"X", "zeta", "gamma", "beta", "alpha"}));
}
