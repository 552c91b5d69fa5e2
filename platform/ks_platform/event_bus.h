#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace ks
{

// The base of every event on an EventBus. A subscription to a type receives the events of that
// type and of the types derived from it.
class BusEvent
{
public:
    virtual ~BusEvent() = default;
};

// An in-process event bus for the objects of one thread. `fire` returns at once; the event is
// delivered in a microtask of the firing thread (ks::Microtasks) to the subscriptions that exist at
// the fire, in the order they were made. A subscription cancelled before the delivery gets nothing.
// A handler that throws goes to ks::reportUncaught; the other subscriptions still get the event.
class EventBus
{
    struct Entry;

public:
    // The handle of one subscription; copies share it. Dropping it does not cancel.
    class Subscription
    {
    public:
        Subscription() = default;
        void cancel();
        bool isActive() const;

    private:
        friend class EventBus;
        explicit Subscription(std::shared_ptr<Entry> entry);
        std::shared_ptr<Entry> m_entry;
    };

    EventBus();
    ~EventBus();
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    template <class E>
    Subscription on(std::function<void(const E&)> handler)
    {
        static_assert(std::is_base_of_v<BusEvent, E>, "events derive from ks::BusEvent");
        return subscribe([handler = std::move(handler)](const BusEvent& event) -> bool {
            const auto* typed = dynamic_cast<const E*>(&event);
            if (typed)
                handler(*typed);
            return typed != nullptr;
        });
    }

    void fire(std::shared_ptr<const BusEvent> event);

    template <class E>
    void fire(E event)
    {
        static_assert(std::is_base_of_v<BusEvent, E>, "events derive from ks::BusEvent");
        fire(std::shared_ptr<const BusEvent>(std::make_shared<const E>(std::move(event))));
    }

    // The number of active subscriptions.
    std::size_t subscriptionCount() const;

private:
    // Calls the handler when the event is of its type; tells whether it was.
    using Dispatch = std::function<bool(const BusEvent&)>;
    Subscription subscribe(Dispatch dispatch);

    struct State;
    std::shared_ptr<State> m_state;
};

// The identity of a subscription made for one subscriber object and one member function of it:
// two keys are equal only for the same object and the same member function.
class HandlerKey
{
public:
    template <class S, class C, class E>
    static HandlerKey of(const S* subscriber, void (C::*handler)(const E&))
    {
        static_assert(std::is_base_of_v<C, S>, "the handler is a member function of the subscriber");
        HandlerKey key;
        key.m_subscriber = static_cast<const void*>(subscriber);
        key.m_handlerType = std::type_index(typeid(handler));
        key.m_handlerBytes.resize(sizeof(handler));
        std::memcpy(key.m_handlerBytes.data(), &handler, sizeof(handler));
        key.m_subscriberType = describeType(typeid(S));
        key.m_handlerClass = describeType(typeid(C));
        key.m_eventType = describeType(typeid(E));
        return key;
    }

    friend bool operator==(const HandlerKey& a, const HandlerKey& b)
    {
        return a.m_subscriber == b.m_subscriber && a.m_handlerType == b.m_handlerType
            && a.m_handlerBytes == b.m_handlerBytes;
    }
    friend bool operator<(const HandlerKey& a, const HandlerKey& b);

    std::size_t hash() const;

    // "LoginPage#1a2b3": the subscriber's type and a short hash of its identity.
    std::string subscriberText() const;
    // "LoginPage.handler@4f2a10(UserLoggedInEvent)": the same for every subscriber of one member
    // function, different for different member functions.
    std::string handlerText() const;

private:
    HandlerKey()
        : m_handlerType(typeid(void))
    { }
    static std::string describeType(const std::type_info& type);

    const void* m_subscriber = nullptr;
    std::type_index m_handlerType;
    std::vector<unsigned char> m_handlerBytes;
    std::string m_subscriberType;
    std::string m_handlerClass;
    std::string m_eventType;
};

} // namespace ks
