#include "ks_platform_qt/window_system.h"

#include <QGuiApplication>
#include <QString>

#if KS_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace ks
{
namespace
{

std::optional<bool>& forced()
{
    static std::optional<bool> value;
    return value;
}

#if KS_HAVE_X11
// The program's own connection to the X server (a setting made on it holds for the program's
// windows), or none.
Display* x11Display()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool x11Compositing()
{
    Display* display = x11Display();
    if (!display)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.constData(), False);
    return XGetSelectionOwner(display, selection) != None;
}
#endif

} // namespace

bool WindowSystem::blendsTranslucentWindows()
{
    if (forced())
        return *forced();
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb") {
#if KS_HAVE_X11
        return x11Compositing();
#else
        return false;
#endif
    }
    return platform == u"cocoa" || platform == u"windows" || platform == u"ios" || platform == u"android"
        || platform.startsWith(u"wayland");
}

void WindowSystem::setBlendsTranslucentWindowsForTesting(std::optional<bool> blends)
{
    forced() = blends;
}

bool WindowSystem::repeatHeldKeysWithoutRelease()
{
#if KS_HAVE_X11
    Display* display = x11Display();
    Bool supported = False;
    return display && XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
#else
    return false;
#endif
}

bool WindowSystem::isKeyDown(std::uint32_t nativeScanCode)
{
#if KS_HAVE_X11
    Display* display = x11Display();
    if (!display || nativeScanCode > 255)
        return false;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    return (static_cast<unsigned char>(keys[nativeScanCode / 8]) >> (nativeScanCode % 8)) & 1;
#else
    return false;
#endif
}

} // namespace ks
