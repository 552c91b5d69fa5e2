/*
 * Each subscription is a shared Entry listed in the bus's State. A Subscription handle and every
 * pending delivery hold the Entry, while the Entry points back to the State only weakly. fire
 * copies the entry list into a microtask, and each delivery checks the active flag when it runs.
 * HandlerKey compares the subscriber's address, the member-pointer type and the member pointer's
 * raw bytes, and renders them as text for logs.
 */
#include "ks_platform/event_bus.h"

#include "ks_platform/microtasks.h"
#include "ks_platform/type_name.h"
#include "ks_platform/uncaught.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace ks
{

struct EventBus::Entry
{
    Dispatch dispatch;
    bool active = true;
    // Weak so that a handle outliving the bus does not keep its State alive; cancel then only
    // clears the flag.
    std::weak_ptr<State> bus;
};

struct EventBus::State
{
    // Active subscriptions in the order they were made.
    std::vector<std::shared_ptr<Entry>> entries;
};

EventBus::Subscription::Subscription(std::shared_ptr<Entry> entry)
    : m_entry(std::move(entry))
{ }

void EventBus::Subscription::cancel()
{
    // A second cancel, or a cancel on a default-made handle, does nothing.
    if (!m_entry || !m_entry->active)
        return;
    m_entry->active = false;
    if (const auto bus = m_entry->bus.lock())
        std::erase(bus->entries, m_entry);
}

bool EventBus::Subscription::isActive() const
{
    return m_entry && m_entry->active;
}

EventBus::EventBus()
    : m_state(std::make_shared<State>())
{ }

EventBus::~EventBus()
{
    // Events already fired but not delivered reach nobody once the bus is gone.
    for (const auto& entry : m_state->entries)
        entry->active = false;
}

EventBus::Subscription EventBus::subscribe(Dispatch dispatch)
{
    auto entry = std::make_shared<Entry>();
    entry->dispatch = std::move(dispatch);
    entry->bus = m_state;
    m_state->entries.push_back(entry);
    return Subscription(std::move(entry));
}

void EventBus::fire(std::shared_ptr<const BusEvent> event)
{
    if (!event || m_state->entries.empty())
        return;
    // The copied shared pointers keep every Entry readable when the task runs, even one cancelled
    // or whose bus is gone; the active check then skips it.
    Microtasks::post([event = std::move(event), receivers = m_state->entries] {
        for (const auto& entry : receivers) {
            if (!entry->active)
                continue;
            try {
                entry->dispatch(*event);
            } catch (...) {
                reportUncaught(std::current_exception());
            }
        }
    });
}

std::size_t EventBus::subscriptionCount() const
{
    return m_state->entries.size();
}

bool operator<(const HandlerKey& a, const HandlerKey& b)
{
    return std::tie(a.m_subscriber, a.m_handlerType, a.m_handlerBytes)
        < std::tie(b.m_subscriber, b.m_handlerType, b.m_handlerBytes);
}

std::size_t HandlerKey::hash() const
{
    // Mixes the same three members that operator== compares, so equal keys hash equally.
    std::size_t h = std::hash<const void*>()(m_subscriber) ^ (m_handlerType.hash_code() << 1);
    for (const unsigned char byte : m_handlerBytes)
        h = h * 131 + byte;
    return h;
}

std::string HandlerKey::describeType(const std::type_info& type)
{
    return unqualifiedTypeName(type);
}

std::string HandlerKey::subscriberText() const
{
    char identity[16];
    // Keeps 20 bits of the address hash, printed as at least five hex digits, so different
    // subscribers can show the same text.
    std::snprintf(identity, sizeof identity, "%05zx", std::hash<const void*>()(m_subscriber) & 0xFFFFF);
    std::string text = m_subscriberType;
    text.append("#").append(identity);
    return text;
}

std::string HandlerKey::handlerText() const
{
    // A member function has no name at run time; its pointer (code address or virtual slot, then
    // the this-adjustment) tells it apart from the others.
    std::uintptr_t address = 0;
    // The first pointer-sized bytes are read as the code address or virtual slot; any bytes after
    // them are read as the this-adjustment, printed only when not 0.
    std::memcpy(&address, m_handlerBytes.data(), std::min(sizeof address, m_handlerBytes.size()));
    char digits[32];
    std::snprintf(digits, sizeof digits, "%zx", std::size_t(address));
    std::string id = digits;
    if (m_handlerBytes.size() > sizeof address) {
        std::ptrdiff_t adjustment = 0;
        std::memcpy(&adjustment, m_handlerBytes.data() + sizeof address,
                    std::min(sizeof adjustment, m_handlerBytes.size() - sizeof address));
        if (adjustment != 0)
            id.append("+").append(std::to_string(adjustment));
    }
    std::string text = m_handlerClass;
    text.append(".handler@").append(id).append("(").append(m_eventType).append(")");
    return text;
}

} // namespace ks
