#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// Text that is not a YAML document we can read (the reader's message with line and column), or a
// value the YAML writer cannot write.
class YamlException : public Exception
{
public:
    explicit YamlException(const std::string& message);

    // "YamlException: <message>"
    std::string toString() const override;
};

} // namespace ks
