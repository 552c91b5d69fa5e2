#pragma once

#include <optional>

namespace ks
{

// What the window system does with a window's translucent pixels.
class WindowSystem
{
public:
    // Whether it blends them with what lies underneath: on macOS, Windows and Wayland always; on
    // X11 only while a compositing manager runs (without one, translucent pixels show black);
    // never on the offscreen and framebuffer platforms. Asked anew at every call (a compositor may
    // start or stop while the program runs). User-interface thread only.
    static bool blendsTranslucentWindows();

    // Tests fix the answer; nullopt asks the window system again.
    static void setBlendsTranslucentWindowsForTesting(std::optional<bool> blends);
};

} // namespace ks
