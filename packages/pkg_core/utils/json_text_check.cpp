/*
 * Counts brackets outside string literals in one pass, as the nesting check does, and also refuses
 * a NUL byte anywhere, in a string or out. Each refusal carries its Reason.
 */
#include "pkg_core/utils/json_text_check.h"

#include <string>

namespace ks
{

void checkJsonText(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Checked for every byte before the string state is looked at.
        if (c == '\0')
            throw JsonTextRefused(JsonTextRefused::Reason::nulByte, "JSON text holds a NUL byte");
        if (inText) {
            // A backslash never hides the NUL after it.
            if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\0')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // Example: with a limit of 2, [[1]] passes, but [[[1]]] is refused at the third open
            // bracket.
            if (++depth > limit)
                throw JsonTextRefused(JsonTextRefused::Reason::nestedTooDeep,
                                      "JSON nested too deep: more than " + std::to_string(limit) + " levels");
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

} // namespace ks
