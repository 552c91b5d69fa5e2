#include "ks_platform/service_locator.h"

#include "ks_platform/exception.h"

namespace ks
{

ServiceLocator& ServiceLocator::instance()
{
    thread_local ServiceLocator locator;
    return locator;
}

void ServiceLocator::insert(std::type_index key, const std::string& name, std::shared_ptr<void> object)
{
    if (!object)
        throw Exception("ServiceLocator: cannot register an empty object as " + name + ".");
    if (!m_objects.emplace(key, std::move(object)).second)
        throw Exception("ServiceLocator: type " + name + " is already registered.");
}

std::shared_ptr<void> ServiceLocator::find(std::type_index key, const std::string& name) const
{
    const auto it = m_objects.find(key);
    if (it == m_objects.end())
        throw Exception("ServiceLocator: no object of type " + name + " is registered.");
    return it->second;
}

} // namespace ks
