#pragma once

#include "pkg_pubspec/interfaces/dependency.h"
#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/uri_text.h"

namespace ks
{

// A dependency on a package in a git repository, optionally at a "ref" and in a sub-folder "path".
class GitDependency : public KeyValue<UriText>, public Dependency
{
public:
    GitDependency(std::string name,
                  std::optional<UriText> url,
                  std::optional<std::string> ref = {},
                  std::optional<std::string> path = {});

    const KeyValue<std::string>& ref() const { return m_ref; }
    const KeyValue<std::string>& path() const { return m_path; }

    const std::string& key() const override { return KeyValue::key(); }
    std::string sortKey() const override;
    // name -> a map of "git" holding the URL's text as written, or, with a ref or a path, a map of
    // "url", "ref" and "path". An unset URL is written as "".
    void toJson(nlohmann::ordered_json& map) const override;

private:
    KeyValue<std::string> m_ref{"ref", true};
    KeyValue<std::string> m_path{"path", true};
};

} // namespace ks
