#pragma once

#include "pkg_pubspec/models/dependency_list.h"

namespace ks
{

// The "dev_dependencies" list.
class DevDependencies : public DependencyList
{
public:
    DevDependencies()
        : DependencyList("dev_dependencies")
    { }
};

} // namespace ks
