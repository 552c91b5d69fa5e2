#pragma once

#include "ks_platform/event_bus.h"

#include <concepts>
#include <memory>
#include <typeinfo>

namespace ks
{

// Any other event a job sends on its port (ClearEvent, ExceptionEvent, an application's own
// event), which the window hands on to its event bus as what it is. The event is made when it is
// sent and is not changed afterwards; the sender keeps no reference to it.
class PortEvent
{
public:
    template <class E>
    requires std::derived_from<E, BusEvent>
    explicit PortEvent(E event)
        : m_event(std::make_shared<const E>(std::move(event)))
    { }

    const std::shared_ptr<const BusEvent>& event() const { return m_event; }
    const std::type_info& type() const { return typeid(*m_event); }

    // The event when it is an E (or derives from it), else nullptr.
    template <class E>
    const E* as() const
    {
        return dynamic_cast<const E*>(m_event.get());
    }

private:
    std::shared_ptr<const BusEvent> m_event;
};

} // namespace ks
