#include "ks_platform_qt/window_system.h"

#include <QGuiApplication>
#include <QString>

#if KS_HAVE_X11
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
// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool x11Compositing()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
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

} // namespace ks
