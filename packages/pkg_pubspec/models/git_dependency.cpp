#include "pkg_pubspec/models/git_dependency.h"

#include <algorithm>

namespace ks
{

GitDependency::GitDependency(std::string name,
                             std::optional<UriText> url,
                             std::optional<std::string> ref,
                             std::optional<std::string> path,
                             Unparsed gitUnparsed)
    : KeyValue(std::move(name), false, std::move(url))
    , m_gitUnparsed(std::move(gitUnparsed))
{
    m_ref.setValue(std::move(ref));
    m_path.setValue(std::move(path));
}

std::string GitDependency::sortKey() const
{
    return "4: " + key();
}

nlohmann::ordered_json GitDependency::description() const
{
    const std::string url = value() ? value()->toString() : std::string();
    // Beside the short form "git: URL", a "ref" or "path" of the entry itself would be read as the
    // repository's; they were read beside a git mapping, which holds the ones that count.
    const bool refOrPathBeside = std::any_of(unparsed().begin(), unparsed().end(), [&](const auto& entry) {
        return entry.first == m_ref.key() || entry.first == m_path.key();
    });
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    if (!m_ref.value() && !m_path.value() && m_gitUnparsed.empty() && !refOrPathBeside) {
        entry["git"] = url;
    } else {
        nlohmann::ordered_json git = nlohmann::ordered_json::object();
        git["url"] = url;
        m_ref.toJson(git);
        m_path.toJson(git);
        writeUnparsed(m_gitUnparsed, git);
        entry["git"] = std::move(git);
    }
    writeUnparsed(unparsed(), entry);
    return entry;
}

void GitDependency::checkWritable(const std::string& where) const
{
    Dependency::checkWritable(where);
    ks::checkWritable(m_gitUnparsed, where + ".git");
}

} // namespace ks
