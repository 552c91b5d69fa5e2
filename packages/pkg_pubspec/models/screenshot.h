#pragma once

#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/unparsed.h"
#include "pkg_pubspec/models/uri_text.h"

namespace ks
{

// One screenshot of the package: a description and the image's path.
class Screenshot
{
public:
    Screenshot(std::optional<std::string> description, std::optional<UriText> path, Unparsed unparsed = {});

    const KeyValue<std::string>& description() const { return m_description; }
    const KeyValue<UriText>& path() const { return m_path; }
    // Its keys that no parser understood.
    const Unparsed& unparsed() const { return m_unparsed; }

    // Either member has a non-empty value.
    bool isPresent() const;
    // Writes "description" and "path" (its text as written), each when present, then the keys no
    // parser understood.
    void toJson(nlohmann::ordered_json& map) const;

private:
    KeyValue<std::string> m_description{"description", true};
    KeyValue<UriText> m_path{"path", true};
    Unparsed m_unparsed;
};

} // namespace ks
