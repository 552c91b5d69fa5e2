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
                  std::optional<std::string> path = {},
                  Unparsed gitUnparsed = {});

    const KeyValue<std::string>& ref() const { return m_ref; }
    const KeyValue<std::string>& path() const { return m_path; }
    // The keys of a "git" mapping other than "url", "ref" and "path".
    const Unparsed& gitUnparsed() const { return m_gitUnparsed; }

    const std::string& key() const override { return KeyValue::key(); }
    std::string sortKey() const override;
    // A map of "git" holding the URL's text as written, or, with a ref, a path or other keys
    // of the git mapping, a map of "url", "ref", "path" and those keys; then the keys no parser
    // understood. An unset URL is written as "".
    nlohmann::ordered_json description() const override;
    using Dependency::toJson;
    void checkWritable(const std::string& where) const override;

private:
    KeyValue<std::string> m_ref{"ref", true};
    KeyValue<std::string> m_path{"path", true};
    Unparsed m_gitUnparsed;
};

} // namespace ks
