#include "ks_platform/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>

namespace ks
{
namespace
{

// backtrace_symbols gives "module(mangled+0xoff) [0xaddr]"; the mangled name is made readable.
std::string describeFrame(const char* symbol)
{
    std::string text(symbol);
    const auto open = text.find('(');
    const auto plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : mangled;
    return name + " (" + text.substr(0, open) + ")";
}

} // namespace

std::string captureStackTrace(int skip)
{
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    if (!symbols)
        return {};
    // Start after this function's own frame; sanitizers interpose backtrace() and can add or hide
    // a frame, so it is found by name rather than assumed to be the first.
    int first = 1;
    for (int i = 0; i < count && i < 4; ++i) {
        if (std::string_view(symbols.get()[i]).find("captureStackTrace") != std::string_view::npos)
            first = i + 1;
    }
    std::ostringstream out;
    int number = 0;
    for (int i = first + skip; i < count; ++i)
        out << '#' << number++ << "      " << describeFrame(symbols.get()[i]) << '\n';
    return out.str();
}

} // namespace ks
