#pragma once

#include <string>
#include <typeinfo>

namespace ks
{

// The demangled name of a type without namespace qualifiers ("BusyProvider",
// "KSProvider<Model>"), for messages that name a type.
std::string unqualifiedTypeName(const std::type_info& type);

template <class T>
std::string typeName()
{
    return unqualifiedTypeName(typeid(T));
}

} // namespace ks
