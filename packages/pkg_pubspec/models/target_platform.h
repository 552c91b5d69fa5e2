#pragma once

#include "pkg_pubspec/models/key_value.h"

namespace ks
{

// One platform the package supports; the key is its name, the value is never set.
class TargetPlatform : public KeyValue<std::string>
{
public:
    explicit TargetPlatform(std::string name)
        : KeyValue(std::move(name))
    { }
};

} // namespace ks
