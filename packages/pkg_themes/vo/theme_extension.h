#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace ks
{

// A small typed record a theme carries for the kit's own elements, looked up by its exact type
// (ThemeData::ext<T>()). Extensions are immutable values.
class ThemeExtension
{
public:
    virtual ~ThemeExtension() = default;

    std::type_index type() const { return typeid(*this); }

    // The blend of this extension and `other` at t, as a new extension of the same class; a copy of
    // this one when `other` is absent or of another class.
    virtual std::shared_ptr<const ThemeExtension> lerpExtension(const ThemeExtension* other, double t) const = 0;

    // Same class and same members.
    virtual bool equals(const ThemeExtension& other) const = 0;
};

// The shared part of every concrete extension: the typed blend lifted to ThemeExtension.
template <class Derived>
class ThemeExtensionBase : public ThemeExtension
{
public:
    std::shared_ptr<const ThemeExtension> lerpExtension(const ThemeExtension* other, double t) const override
    {
        return std::make_shared<Derived>(static_cast<const Derived*>(this)->lerp(other, t));
    }

    bool equals(const ThemeExtension& other) const override
    {
        const auto* same = dynamic_cast<const Derived*>(&other);
        return same && *same == *static_cast<const Derived*>(this);
    }

    // Lets the extensions default their member-wise comparison.
    friend bool operator==(const ThemeExtensionBase&, const ThemeExtensionBase&) { return true; }
};

} // namespace ks
