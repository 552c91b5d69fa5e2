#pragma once

#include "ks_platform/type_name.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ks
{

// A registry of single instances keyed by type. There is one locator per thread: the background
// worker's registrations never touch the user-interface thread's.
//
// Lookups sit on every back-end request, so a type is keyed by the address of a per-type static
// and its name is only worked out for a failure's message.
class ServiceLocator
{
public:
    static ServiceLocator& instance();

    // Registers `object` as the single instance of T (T may be an interface `object` implements).
    // Fails when T is registered already.
    template <class T>
    void registerSingleton(std::shared_ptr<T> object)
    {
        insert(keyOf<T>(), typeid(T), std::static_pointer_cast<void>(std::move(object)));
    }

    // The instance registered as T; fails with a message naming T when there is none.
    template <class T>
    std::shared_ptr<T> get() const
    {
        return std::static_pointer_cast<T>(find(keyOf<T>(), typeid(T)));
    }

    template <class T>
    bool isRegistered() const
    {
        return entry(keyOf<T>()) != nullptr;
    }

    // Removes the registration of T; nothing happens when there is none.
    template <class T>
    void unregister()
    {
        erase(keyOf<T>());
    }

    // Removes every registration of the calling thread.
    void reset() { m_entries.clear(); }

private:
    using Key = const void*;

    struct Entry
    {
        Key key;
        std::shared_ptr<void> object;
    };

    // One address per type for the whole program (writable, so that no linker folds two into one);
    // like typeid, it does not tell T from const T.
    template <class T>
    static Key keyOf()
    {
        return typeKey<std::remove_cv_t<T>>();
    }
    template <class T>
    static Key typeKey()
    {
        static char key;
        return &key;
    }

    void insert(Key key, const std::type_info& type, std::shared_ptr<void> object);
    const std::shared_ptr<void>& find(Key key, const std::type_info& type) const;
    const Entry* entry(Key key) const;
    void erase(Key key);

    // A handful of registrations: a linear walk over addresses beats any map.
    std::vector<Entry> m_entries;
};

} // namespace ks
