#pragma once

#include "pkg_pubspec/models/key_value.h"

namespace ks
{

// One executable of the package: its name and, when it differs, the script that runs it.
class Executable : public KeyValue<std::string>
{
public:
    Executable(std::string name, std::optional<std::string> script)
        : KeyValue(std::move(name), false, std::move(script))
    { }
};

} // namespace ks
