#pragma once

#include "ks_platform/exception.h"

namespace ks
{

// A read of a type that no enclosing provider offers: "Provider not found: <type>".
class ProviderNotFoundException : public Exception
{
public:
    explicit ProviderNotFoundException(const std::string& typeName)
        : Exception("Provider not found: " + typeName)
    { }

    std::string toString() const override { return message(); }
};

} // namespace ks
