#pragma once

#include "pkg_pubspec/models/uri_text.h"
#include "pkg_pubspec/utils/yaml_value.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ks
{

// One entry of the toolkit section's assets: a path (a file or a folder) as written, or the newer
// mapping of a "path" with settings of its own ("flavors", "transformers"), kept as it was read.
class ToolkitAsset : public UriText
{
public:
    explicit ToolkitAsset(std::string path);
    // Its path is the text under "path", or "" when there is none.
    explicit ToolkitAsset(YamlValue entry);

    // The mapping it was read from; none for a plain path.
    const std::optional<YamlValue>& entry() const { return m_entry; }
    // The path's text, or the mapping as read.
    nlohmann::ordered_json toJson() const;

private:
    std::optional<YamlValue> m_entry;
};

} // namespace ks
