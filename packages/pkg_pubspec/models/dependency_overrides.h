#pragma once

#include "pkg_pubspec/models/dependency_list.h"

namespace ks
{

// The "dependency_overrides" list.
class DependencyOverrides : public DependencyList
{
public:
    DependencyOverrides()
        : DependencyList("dependency_overrides")
    { }
};

} // namespace ks
