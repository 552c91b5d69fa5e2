/*
 * Turns a DateTime's ISO-8601 text into a file-name form by swapping separator characters, one for
 * one, so the length stays the same.
 */
#include "pkg_core/extensions/date_time_extension.h"

#include "ks_platform/date_time.h"

#include <algorithm>

namespace ks
{

std::string toPathSuitableString(const DateTime& value)
{
    std::string text = value.toIso8601String();
    std::replace(text.begin(), text.end(), 'T', '_');
    std::replace(text.begin(), text.end(), ':', '-');
    std::replace(text.begin(), text.end(), '.', '-');
    return text;
}

} // namespace ks
