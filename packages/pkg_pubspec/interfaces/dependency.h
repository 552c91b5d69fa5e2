#pragma once

#include "pkg_pubspec/models/unparsed.h"

#include <nlohmann/json.hpp>
#include <string>

namespace ks
{

// One entry of a dependency list, whatever its kind (hosted, SDK, path, git).
class Dependency
{
public:
    virtual ~Dependency() = default;

    // The package name.
    virtual const std::string& key() const = 0;
    // The kind's rank ("0" hosted, "1" SDK, "2" path, "4" git), ": " and the package name: hosted
    // dependencies are written first, git dependencies last.
    virtual std::string sortKey() const = 0;
    // What is written under the package name.
    virtual nlohmann::ordered_json description() const = 0;
    // Writes name -> the dependency's description.
    void toJson(nlohmann::ordered_json& map) const { map[key()] = description(); }

    // The keys of its entry that no parser understood, with their values as read; written back after
    // the known ones.
    const Unparsed& unparsed() const { return m_unparsed; }
    void setUnparsed(Unparsed unparsed) { m_unparsed = std::move(unparsed); }
    // Fails as checkWritable() does for every key no parser understood; `where` names the entry.
    virtual void checkWritable(const std::string& where) const { ks::checkWritable(m_unparsed, where); }

private:
    Unparsed m_unparsed;
};

} // namespace ks
