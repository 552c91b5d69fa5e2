/*
 * Cheap shape checks based on the first and last character, plus a full parse check. The parse
 * check runs checkJsonText first, so NUL bytes and deep nesting are refused before the reader sees
 * the text.
 */
#include "pkg_core/utils/looks_like_util.h"

#include "pkg_core/utils/json_text_check.h"

#include <nlohmann/json.hpp>

namespace ks
{
namespace
{

bool enclosedIn(std::string_view text, char first, char last)
{
    // Example: "{}" and "{ x }" both pass, since only the two ends are looked at.
    return text.size() >= 2 && text.front() == first && text.back() == last;
}

} // namespace

bool looksLikeJsonObject(std::string_view text)
{
    return enclosedIn(text, '{', '}');
}

bool looksLikeJsonArray(std::string_view text)
{
    return enclosedIn(text, '[', ']');
}

bool isJsonParsable(std::string_view text)
{
    try {
        checkJsonText(text);
    } catch (const JsonTextRefused&) {
        return false;
    }
    return nlohmann::ordered_json::accept(text);
}

bool looksLikeJson(std::string_view text)
{
    // The shape test runs first, so a plain number or text is rejected without any parsing.
    return (looksLikeJsonObject(text) || looksLikeJsonArray(text)) && isJsonParsable(text);
}

} // namespace ks
