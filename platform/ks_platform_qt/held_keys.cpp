/*
 * Classifies each press from the window system as a fresh press or a repeat by keeping the set of
 * codes held down and each code's last release time stamp; forgetReleased() drops held codes that
 * the `isDown` callback no longer reports down.
 */
#include "ks_platform_qt/held_keys.h"

#include <iterator>

namespace ks
{

HeldKeys::HeldKeys(std::function<bool(std::uint32_t)> isDown)
    : m_isDown(std::move(isDown))
{ }

HeldKeys::Press HeldKeys::press(std::uint32_t code, std::uint64_t timestamp, bool repeat)
{
    // Inserted before the `repeat` check, so a press already marked as a repeat still records its
    // key as down.
    const bool held = !m_down.insert(code).second;
    if (repeat)
        return Press::asItIs;
    if (held)
        return Press::asRepeatAfterARelease;
    const auto released = m_released.find(code);
    // A release stamped 500 followed by a press stamped 500 gives asRepeat; a press stamped 501
    // gives asItIs.
    return released != m_released.end() && released->second == timestamp ? Press::asRepeat : Press::asItIs;
}

void HeldKeys::release(std::uint32_t code, std::uint64_t timestamp, bool repeat)
{
    // A repeat's release: the key stays down.
    if (repeat)
        return;
    m_down.erase(code);
    m_released[code] = timestamp;
}

void HeldKeys::forgetReleased()
{
    for (auto key = m_down.begin(); key != m_down.end();)
        key = m_isDown(*key) ? std::next(key) : m_down.erase(key);
}

} // namespace ks
