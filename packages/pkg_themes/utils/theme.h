#pragma once

#include "pkg_themes/vo/theme_data.h"

class QObject;
class QWidget;

namespace ks
{

// Where a widget finds the theme data it is drawn with.
//
// Theme::of(widget) walks the widget and its parents (QObject parents) for a local override
// (Theme::override, used e.g. by the app bar for its trailing buttons) and takes the nearest one;
// without one it is the application's current theme data, which ThemeApplier sets whenever the
// theme or the mode changes; before anything is applied it is ThemeData::standardLight().
//
// Widgets read the theme when they paint or refresh and refresh on QEvent::PaletteChange: the
// applier makes sure every widget gets one when the current theme data changes, and an override
// sends one to the host and everything under it. The reference is valid until the next apply or
// override change; do not keep it across events. User-interface thread only.
class Theme
{
public:
    static const ThemeData& of(const QObject* widget);

    // The application-wide theme data (no override taken into account).
    static const ThemeData& current();

    // Gives `host` and everything under it `data` in place of the application's theme data,
    // replacing an earlier override of the same host; it ends with the host.
    static void override(QWidget* host, const ThemeData& data);
    static void clearOverride(QWidget* host);

private:
    friend class ThemeApplier;
    // Sets the application-wide theme data; ThemeApplier calls it.
    static void setCurrent(const ThemeData& data);
};

} // namespace ks
