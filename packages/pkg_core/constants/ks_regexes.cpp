/*
 * Provides the shared regular expressions, each compiled once on first use as a function-local
 * static, and a whole-text hex-colour check.
 */
#include "pkg_core/constants/ks_regexes.h"

namespace ks
{
namespace
{

const std::regex& hexColorRegexp()
{
    static const std::regex expression("^#([a-fA-F0-9]{6}|[a-fA-F0-9]{3})$");
    return expression;
}

} // namespace

const std::regex& reOrientDbRecordId()
{
    static const std::regex expression(R"(^#\d+:\d+$)");
    return expression;
}

bool looksLikeHexColor(std::string_view text)
{
    return std::regex_match(text.begin(), text.end(), hexColorRegexp());
}

} // namespace ks
