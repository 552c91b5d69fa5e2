#pragma once

#include <optional>
#include <string>

namespace ks
{

// A URI reference as a manifest writes it (a web address, a relative folder). Parsing is lenient:
// only text that cannot be a URI reference at all is refused. The text is kept as written, so
// writing a manifest back gives the same text.
class Uri
{
public:
    // An empty reference.
    Uri() = default;

    // None when the text is no URI reference (a malformed scheme, port or IP literal); the empty
    // text gives an empty reference.
    static std::optional<Uri> tryParse(const std::string& text);

    const std::string& toString() const { return m_text; }
    bool empty() const { return m_text.empty(); }

    friend bool operator==(const Uri& a, const Uri& b) = default;

private:
    explicit Uri(std::string text)
        : m_text(std::move(text))
    {
    }

    std::string m_text;
};

} // namespace ks
