/*
 * Scans JSON text once, counting open brackets outside string literals, and refuses the text as
 * soon as the depth passes the limit.
 */
#include "pkg_core/utils/json_nesting.h"

#include "ks_platform/format_exception.h"

#include <string>

namespace ks
{

void checkJsonNesting(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                throw FormatException("JSON nested deeper than " + std::to_string(limit) + " levels is refused");
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

} // namespace ks
