#include "pkg_pubspec/models/git_dependency.h"

namespace ks
{

GitDependency::GitDependency(std::string name,
                             std::optional<UriText> url,
                             std::optional<std::string> ref,
                             std::optional<std::string> path)
    : KeyValue(std::move(name), false, std::move(url))
{
    m_ref.setValue(std::move(ref));
    m_path.setValue(std::move(path));
}

std::string GitDependency::sortKey() const
{
    return "4: " + key();
}

void GitDependency::toJson(nlohmann::ordered_json& map) const
{
    const std::string url = value() ? value()->toString() : std::string();
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    if (!m_ref.isPresent() && !m_path.isPresent()) {
        entry["git"] = url;
    } else {
        nlohmann::ordered_json git = nlohmann::ordered_json::object();
        git["url"] = url;
        m_ref.toJson(git);
        m_path.toJson(git);
        entry["git"] = git;
    }
    map[key()] = entry;
}

} // namespace ks
