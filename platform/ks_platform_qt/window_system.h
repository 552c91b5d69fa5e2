#pragma once

#include <cstdint>
#include <optional>

namespace ks
{

// What the window system does with a window's translucent pixels, and how it tells of held keys.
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

    // On X11: asks the server to send the repeats of a held key as presses alone, without the
    // release it otherwise sends before each (the keyboard extension's detectable auto-repeat), so
    // that a key's one release is the one that ends it. False where that is not done (not X11, or a
    // server without the extension). User-interface thread only.
    static bool repeatHeldKeysWithoutRelease();
    // On X11: whether the key of an X key code is down now. False elsewhere.
    static bool isKeyDown(std::uint32_t nativeScanCode);
};

} // namespace ks
