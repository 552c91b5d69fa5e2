#pragma once

#include "ks_platform/uri.h"

#include <optional>
#include <string>

namespace ks
{

// A path or address of a manifest (a folder, an asset, a git repository), kept exactly as it is
// written. The toolkit reads these texts literally, so a normal form would change them: a blank or
// a "%" in an asset's name, a backslash in a Windows folder, an SSH address such as
// git@host:org/repo.git, which is no URI reference at all.
class UriText
{
public:
    explicit UriText(std::string text)
        : m_text(std::move(text))
    { }

    // The text as written.
    const std::string& toString() const { return m_text; }
    // The text as a URI reference; none when it is not one.
    std::optional<Uri> uri() const { return Uri::tryParse(m_text); }

    friend bool operator==(const UriText&, const UriText&) = default;

private:
    std::string m_text;
};

} // namespace ks
