#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ks
{

// Text forms shared by log entries and input fields. A class that uses them may derive from this
// one; the members are static.
class KSFormattersMixin
{
public:
    // "--" below 1; otherwise the local time of that many milliseconds since the epoch as
    // yyyy-mm-dd hh:mm:ss.mmm.
    static std::string formatTimestamp(std::int64_t milliseconds);
    // None for "" and "--"; otherwise the text.
    static std::optional<std::string> nullForEmpty(std::string_view text);
};

} // namespace ks
