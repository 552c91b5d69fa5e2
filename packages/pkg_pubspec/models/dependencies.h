#pragma once

#include "pkg_pubspec/models/dependency_list.h"

namespace ks
{

// The "dependencies" list.
class Dependencies : public DependencyList
{
public:
    Dependencies()
        : DependencyList("dependencies")
    { }
};

} // namespace ks
