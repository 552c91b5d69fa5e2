#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// An argument the operation has no meaning for (an unknown name, say). The message is the whole
// text form: "Invalid argument (name): ...".
class ArgumentError : public Exception
{
public:
    using Exception::Exception;

    std::string toString() const override { return message(); }
};

} // namespace ks
