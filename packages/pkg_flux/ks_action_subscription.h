#pragma once

#include <functional>

namespace ks
{

// A listener's place in a KSAction. cancel() removes it; a second cancel, or one after the
// action is gone, has no effect.
class KSActionSubscription
{
public:
    KSActionSubscription() = default;
    explicit KSActionSubscription(std::function<void()> remove);

    void cancel();

private:
    std::function<void()> m_remove;
};

} // namespace ks
