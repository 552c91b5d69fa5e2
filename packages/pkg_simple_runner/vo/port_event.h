#pragma once

#include <any>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace ks
{

// Any other object a job sends on its port (ClearEvent, ExceptionEvent, an application's own
// event): kept with its type, so that the window can hand it to its event bus as what it is.
// The object is copied in; it must be a plain value.
class PortEvent
{
public:
    template <class E>
        requires(!std::is_same_v<std::decay_t<E>, PortEvent>)
    explicit PortEvent(E event)
        : m_event(std::move(event))
    {
    }

    const std::type_info& type() const { return m_event.type(); }

    template <class E>
    bool is() const
    {
        return m_event.type() == typeid(E);
    }

    // The object when it is an E, else nullptr.
    template <class E>
    const E* as() const
    {
        return std::any_cast<E>(&m_event);
    }

    const std::any& value() const { return m_event; }

private:
    std::any m_event;
};

} // namespace ks
