/*
 * Holds, per thread, type-keyed shared instances in a small vector. The header templates turn a
 * type into its key and type_info. These members insert, look up and erase by key, and use the
 * type's name only in error messages.
 */
#include "ks_platform/service_locator.h"

#include "ks_platform/exception.h"

#include <algorithm>

namespace ks
{

ServiceLocator& ServiceLocator::instance()
{
    thread_local ServiceLocator locator;
    return locator;
}

void ServiceLocator::insert(Key key, const std::type_info& type, std::shared_ptr<void> object)
{
    if (!object)
        throw Exception("ServiceLocator: cannot register an empty object as " + unqualifiedTypeName(type) + ".");
    // A second registration for the same type fails rather than replacing the first.
    if (entry(key))
        throw Exception("ServiceLocator: type " + unqualifiedTypeName(type) + " is already registered.");
    m_entries.push_back({key, std::move(object)});
}

const std::shared_ptr<void>& ServiceLocator::find(Key key, const std::type_info& type) const
{
    const Entry* found = entry(key);
    if (!found)
        throw Exception("ServiceLocator: no object of type " + unqualifiedTypeName(type) + " is registered.");
    return found->object;
}

const ServiceLocator::Entry* ServiceLocator::entry(Key key) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.key == key; });
    // The pointer points into the vector and stays valid only until the next insert, erase or
    // reset.
    return it == m_entries.end() ? nullptr : &*it;
}

void ServiceLocator::erase(Key key)
{
    std::erase_if(m_entries, [key](const Entry& e) { return e.key == key; });
}

} // namespace ks
