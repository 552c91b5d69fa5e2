#pragma once

#include "ks_platform/type_name.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace ks
{

// A registry of single instances keyed by type. There is one locator per thread: the background
// worker's registrations never touch the user-interface thread's.
class ServiceLocator
{
public:
    static ServiceLocator& instance();

    // Registers `object` as the single instance of T (T may be an interface `object` implements).
    // Fails when T is registered already.
    template <class T>
    void registerSingleton(std::shared_ptr<T> object)
    {
        insert(std::type_index(typeid(T)), typeName<T>(), std::static_pointer_cast<void>(std::move(object)));
    }

    // The instance registered as T; fails with a message naming T when there is none.
    template <class T>
    std::shared_ptr<T> get() const
    {
        return std::static_pointer_cast<T>(find(std::type_index(typeid(T)), typeName<T>()));
    }

    template <class T>
    bool isRegistered() const
    {
        return m_objects.contains(std::type_index(typeid(T)));
    }

    // Removes the registration of T; nothing happens when there is none.
    template <class T>
    void unregister()
    {
        m_objects.erase(std::type_index(typeid(T)));
    }

    // Removes every registration of the calling thread.
    void reset() { m_objects.clear(); }

private:
    void insert(std::type_index key, const std::string& name, std::shared_ptr<void> object);
    std::shared_ptr<void> find(std::type_index key, const std::string& name) const;

    std::map<std::type_index, std::shared_ptr<void>> m_objects;
};

} // namespace ks
