/*
 * Turns a type_info into a readable name by demangling it, removing anonymous-namespace markers,
 * and dropping each qualifier before a "::".
 */
#include "ks_platform/type_name.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace ks
{

std::string unqualifiedTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    static constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    // Each search restarts from the front, so every occurrence is removed.
    for (auto at = full.find(kAnonymous); at != std::string::npos; at = full.find(kAnonymous))
        full.erase(at, kAnonymous.size());

    // Drop every "name::" qualifier, also inside template arguments.
    std::string result;
    std::string word;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        // Letters, digits and underscores gather into the current word until the character that
        // ends it.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
        } else if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // A word followed by "::" is a qualifier and is discarded; ++i skips the second colon.
            word.clear();
            ++i;
        } else {
            // Any other character keeps the pending word. Example: "ks::KSProvider<ks::Model>"
            // drops both "ks", keeps "KSProvider" at '<' and "Model" at '>', and gives
            // "KSProvider<Model>".
            result += word;
            word.clear();
            result += c;
        }
    }
    // Adds the word still pending when the name ends without punctuation.
    return result + word;
}

} // namespace ks
