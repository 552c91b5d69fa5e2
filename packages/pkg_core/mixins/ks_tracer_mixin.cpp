#include "pkg_core/mixins/ks_tracer_mixin.h"

#include <vector>

namespace ks
{
namespace
{

void log(const Logger& logger,
         Level level,
         std::optional<std::string_view> message,
         const std::source_location& location) noexcept
{
    try {
        if (!logger.isLoggable(level))
            return;
        std::string text = KSTracerMixin::callerName(location.function_name());
        if (message) {
            text += '(';
            text += *message;
            text += ')';
        }
        logger.log(level, text);
    } catch (...) {
        // Tracing is a diagnostic: a failing listener or allocation must not break the caller.
    }
}

// The position of the "(" that opens the parameter list ending at `close`, or npos.
std::size_t openingParenthesis(std::string_view text, std::size_t close)
{
    int depth = 0;
    for (std::size_t i = close + 1; i-- > 0;) {
        if (text[i] == ')')
            ++depth;
        else if (text[i] == '(' && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}

// Splits "a::b<c::d>::e" at the "::" outside angle brackets and parentheses; each piece loses its
// template arguments.
std::vector<std::string_view> scopes(std::string_view name)
{
    std::vector<std::string_view> pieces;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(' || c == '[')
            ++depth;
        else if ((c == '>' || c == ')' || c == ']') && depth > 0)
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            pieces.push_back(name.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    pieces.push_back(name.substr(start));
    for (auto& piece : pieces) {
        // Lambdas ("<lambda()>") and the anonymous namespace are no names of their own.
        if (!piece.starts_with('<') && !piece.starts_with('{') && !piece.starts_with('(')
            && !piece.starts_with("operator"))
            piece = piece.substr(0, piece.find_first_of("<("));
    }
    std::erase_if(pieces, [](std::string_view piece) {
        return piece.empty() || piece.starts_with('<') || piece.starts_with('{') || piece.starts_with('(');
    });
    return pieces;
}

} // namespace

void KSTracerMixin::trace(const Logger& logger,
                          std::optional<std::string_view> message,
                          const std::source_location& location) noexcept
{
    log(logger, Level::INFO, message, location);
}

void KSTracerMixin::config(const Logger& logger,
                           std::optional<std::string_view> message,
                           const std::source_location& location) noexcept
{
    log(logger, Level::CONFIG, message, location);
}

std::string KSTracerMixin::callerName(std::string_view signature)
{
    // GCC appends the template arguments as " [with T = ...]".
    if (const auto with = signature.find(" [with "); with != std::string_view::npos)
        signature = signature.substr(0, with);

    // Peel "(parameters) const &" and the parameter lists of enclosing lambdas
    // ("f()::<lambda(int)>"), so that only "return-type scope::name" is left.
    std::string_view name = signature;
    const auto close = name.rfind(')');
    if (close != std::string_view::npos) {
        const auto open = openingParenthesis(name, close);
        if (open != std::string_view::npos && open > 0)
            name = name.substr(0, open);
    }

    // Drop the return type: the text up to the last blank outside angle brackets and parentheses.
    int depth = 0;
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(' || c == '[')
            ++depth;
        else if ((c == '>' || c == ')' || c == ']') && depth > 0)
            --depth;
        else if (c == ' ' && depth == 0 && !name.substr(0, i).ends_with("operator"))
            nameStart = i + 1;
    }
    name = name.substr(nameStart);

    const std::vector<std::string_view> pieces = scopes(name);
    if (pieces.empty())
        return std::string(signature);
    if (pieces.size() == 1)
        return std::string(pieces.back());
    return std::string(pieces[pieces.size() - 2]) + "." + std::string(pieces.back());
}

} // namespace ks
