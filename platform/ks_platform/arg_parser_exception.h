#pragma once

#include "ks_platform/format_exception.h"

namespace ks
{

// A command line that the parser rejects: an unknown option, an option without its value, a
// value given to a flag, or the negated form of a flag that has none.
class ArgParserException : public FormatException
{
public:
    using FormatException::FormatException;

    std::string toString() const override { return "ArgParserException: " + message(); }
};

} // namespace ks
