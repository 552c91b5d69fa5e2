/*
 * Text forms for timestamps and empty values. formatTimestamp writes a DateTime's fields through
 * snprintf into a fixed buffer, and nullForEmpty treats "--", the text formatTimestamp gives for
 * no time, as empty.
 */
#include "pkg_core/mixins/ks_formatters_mixin.h"

#include "ks_platform/date_time.h"

#include <cstdio>

namespace ks
{

std::string KSFormattersMixin::formatTimestamp(std::int64_t milliseconds)
{
    if (milliseconds < 1)
        return "--";
    const DateTime time = DateTime::fromMillisecondsSinceEpoch(milliseconds);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.year(), time.month(), time.day(),
                  time.hour(), time.minute(), time.second(), time.millisecond());
    return buffer;
}

std::optional<std::string> KSFormattersMixin::nullForEmpty(std::string_view text)
{
    if (text.empty() || text == "--")
        return std::nullopt;
    return std::string(text);
}

} // namespace ks
