#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace ks
{

// Which keys of the keyboard are held down, from the key events the window system gives the
// program, and which of its presses are the keyboard's own repeats of a held key.
//
// Toolkits mark a repeat as such, but on X11 Qt finds a repeat only when the server's press of it
// already waits behind its release, so a loaded program or another event in between makes a held
// key come up and go down again as if it were pressed anew. Here a press of a key that is down
// already is a repeat (X11 set to send a held key's repeats as presses alone), and so is a press at
// the very time stamp of that key's release (the pair X11 sends otherwise, whose release went
// before its press was seen).
//
// Keys are told apart by their native code, the same for a key with and without modifiers.
class HeldKeys
{
public:
    // How a press is to be delivered.
    enum class Press
    {
        // As it came: the key went down, or the event is marked as a repeat already.
        asItIs,
        // As a repeat, after a repeat release of the key (a held key's repeats come up and go down).
        asRepeatAfterARelease,
        // As a repeat whose release was delivered already, as a final one.
        asRepeat,
    };

    // `isDown` asks the window system whether the key of a native code is down at this moment.
    explicit HeldKeys(std::function<bool(std::uint32_t)> isDown);

    // A press or release from the window system, `repeat` when it is marked as a repeat.
    Press press(std::uint32_t code, std::uint64_t timestamp, bool repeat);
    void release(std::uint32_t code, std::uint64_t timestamp, bool repeat);

    // Forgets the keys that are no longer down: the keyboard focus moved, and a release may have
    // gone to another program, or to a window that a modal one blocks, which gets no keys.
    void forgetReleased();

    bool isHeld(std::uint32_t code) const { return m_down.contains(code); }

private:
    std::function<bool(std::uint32_t)> m_isDown;
    std::set<std::uint32_t> m_down;
    // The time stamp of each key's last release.
    std::map<std::uint32_t, std::uint64_t> m_released;
};

} // namespace ks
