#pragma once

#include "ks_platform/format_exception.h"

#include <cstddef>
#include <string_view>

namespace ks
{

// The deepest nesting of lists and maps that JSON text from a peer may have. Replies are shallow;
// a decoded value nested far deeper would overflow the stack when it is later copied or printed,
// both of which recurse.
inline constexpr std::size_t kMaxJsonNesting = 256;

// JSON text refused before it is parsed, and why.
class JsonTextRefused : public FormatException
{
public:
    enum class Reason
    {
        nulByte,
        nestedTooDeep,
    };

    JsonTextRefused(Reason reason, std::string message)
        : FormatException(std::move(message))
        , m_reason(reason)
    { }

    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// What the JSON library cannot be trusted to refuse, checked before it parses: a NUL byte anywhere
// (the library takes it for the end of the text and accepts "123" followed by a NUL and anything),
// and lists and maps nested deeper than `limit` (brackets inside texts do not count). Fails with a
// JsonTextRefused that says which; says nothing about whether the rest parses.
void checkJsonText(std::string_view text, std::size_t limit = kMaxJsonNesting);

} // namespace ks
