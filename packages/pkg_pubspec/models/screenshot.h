#pragma once

#include "ks_platform/uri.h"
#include "pkg_pubspec/models/key_value.h"

namespace ks
{

// One screenshot of the package: a description and the image's path.
class Screenshot
{
public:
    Screenshot(std::optional<std::string> description, std::optional<Uri> path);

    const KeyValue<std::string>& description() const { return m_description; }
    const KeyValue<Uri>& path() const { return m_path; }

    // Either member has a non-empty value.
    bool isPresent() const;
    // Writes "description" and "path" (as its text), each when present.
    void toJson(nlohmann::ordered_json& map) const;

private:
    KeyValue<std::string> m_description{"description", true};
    KeyValue<Uri> m_path{"path", true};
};

} // namespace ks
