/*
 * Builds the toolkit's standard light and dark theme data and keeps a theme's extensions keyed by
 * their exact dynamic type. standard() fills the colour scheme first and derives the other colours
 * and both text themes from it; standardLight and standardDark build theirs once, on first call.
 * The extension map holds at most one extension per type, so setExtensions and addExtension
 * replace rather than duplicate, and equality compares the extensions by value whatever their
 * order.
 */
#include "pkg_themes/vo/theme_data.h"

#include "pkg_themes/utils/theme_colors.h"

namespace ks
{

namespace
{

// Builds all fifteen roles in member order, largest first, each with the given colour, size and
// weight; italic is left absent so it follows the surrounding style.
TextTheme typography(const RGB& color)
{
    const auto style = [&color](double size, int weight) { return TextStyle{size, weight, color}; };
    return TextTheme{
        style(57, 400), style(45, 400), style(36, 400), // display
        style(32, 400), style(28, 400), style(24, 400), // headline
        style(22, 400), style(16, 500), style(14, 500), // title
        style(16, 400), style(14, 400), style(12, 400), // body
        style(14, 500), style(12, 500), style(11, 500), // label
    };
}

// The toolkit's own schemes: the widely used baseline light and dark schemes of Material 3.
ColorScheme baselineScheme(Brightness brightness)
{
    ColorScheme s;
    s.brightness = brightness;
    if (brightness == Brightness::light) {
        s.primary = argb(0xFF6750A4);
        s.onPrimary = argb(0xFFFFFFFF);
        s.primaryContainer = argb(0xFFEADDFF);
        s.onPrimaryContainer = argb(0xFF21005D);
        s.inversePrimary = argb(0xFFD0BCFF);
        s.secondary = argb(0xFF625B71);
        s.onSecondary = argb(0xFFFFFFFF);
        s.secondaryContainer = argb(0xFFE8DEF8);
        s.onSecondaryContainer = argb(0xFF1D192B);
        s.tertiary = argb(0xFF7D5260);
        s.onTertiary = argb(0xFFFFFFFF);
        s.tertiaryContainer = argb(0xFFFFD8E4);
        s.onTertiaryContainer = argb(0xFF31111D);
        s.error = argb(0xFFB3261E);
        s.onError = argb(0xFFFFFFFF);
        s.errorContainer = argb(0xFFF9DEDC);
        s.onErrorContainer = argb(0xFF410E0B);
        s.surface = argb(0xFFFEF7FF);
        s.onSurface = argb(0xFF1D1B20);
        s.onSurfaceVariant = argb(0xFF49454F);
        s.surfaceContainer = argb(0xFFF3EDF7);
        s.surfaceContainerHighest = argb(0xFFE6E0E9);
        s.outline = argb(0xFF79747E);
        s.outlineVariant = argb(0xFFCAC4D0);
        s.inverseSurface = argb(0xFF322F35);
        s.onInverseSurface = argb(0xFFF5EFF7);
    } else {
        s.primary = argb(0xFFD0BCFF);
        s.onPrimary = argb(0xFF381E72);
        s.primaryContainer = argb(0xFF4F378B);
        s.onPrimaryContainer = argb(0xFFEADDFF);
        s.inversePrimary = argb(0xFF6750A4);
        s.secondary = argb(0xFFCCC2DC);
        s.onSecondary = argb(0xFF332D41);
        s.secondaryContainer = argb(0xFF4A4458);
        s.onSecondaryContainer = argb(0xFFE8DEF8);
        s.tertiary = argb(0xFFEFB8C8);
        s.onTertiary = argb(0xFF492532);
        s.tertiaryContainer = argb(0xFF633B48);
        s.onTertiaryContainer = argb(0xFFFFD8E4);
        s.error = argb(0xFFF2B8B5);
        s.onError = argb(0xFF601410);
        s.errorContainer = argb(0xFF8C1D18);
        s.onErrorContainer = argb(0xFFF9DEDC);
        s.surface = argb(0xFF141218);
        s.onSurface = argb(0xFFE6E0E9);
        s.onSurfaceVariant = argb(0xFFCAC4D0);
        s.surfaceContainer = argb(0xFF211F26);
        s.surfaceContainerHighest = argb(0xFF36343B);
        s.outline = argb(0xFF938F99);
        s.outlineVariant = argb(0xFF49454F);
        s.inverseSurface = argb(0xFFE6E0E9);
        s.onInverseSurface = argb(0xFF322F35);
    }
    // surfaceTint follows primary, so it differs between light and dark; shadow and scrim take the
    // same value in both brightnesses.
    s.surfaceTint = s.primary;
    s.shadow = argb(0xFF000000);
    s.scrim = argb(0xFF000000);
    return s;
}

ThemeData standard(Brightness brightness)
{
    const bool light = brightness == Brightness::light;
    ThemeData data;
    data.colorScheme = baselineScheme(brightness);
    // s refers into data, so it is taken after colorScheme is assigned and every later read sees
    // the scheme just built.
    const ColorScheme& s = data.colorScheme;
    // In dark mode the primary colour is the surface, not the scheme's primary.
    data.primaryColor = light ? s.primary : s.surface;
    data.primaryColorDark = light ? argb(0xFF4F378B) : argb(0xFF381E72);
    data.primaryColorLight = light ? argb(0xFFEADDFF) : argb(0xFF4F378B);
    data.highlightColor = light ? argb(0x66BCBCBC) : argb(0x40CCCCCC);
    data.indicatorColor = s.primary;
    data.disabledColor = light ? argb(0x61000000) : argb(0x62FFFFFF);
    data.scaffoldBackgroundColor = s.surface;
    data.canvasColor = s.surface;
    data.cardColor = s.surfaceContainer;
    data.dialogBackgroundColor = light ? argb(0xFFECE6F0) : argb(0xFF2B2930);
    // Running text uses onSurface and text on the primary colour uses onPrimary, so both text
    // themes follow the scheme.
    data.textTheme = typography(s.onSurface);
    data.primaryTextTheme = typography(s.onPrimary);
    data.iconTheme = IconThemeData{light ? argb(0xDD000000) : argb(0xFFFFFFFF), 24.0};
    return data;
}

// With equal counts, every extension of a must equal some extension of b; this matches the two
// whatever order extensions() returns them in.
bool sameExtensions(const ThemeData& a, const ThemeData& b)
{
    if (a.extensionCount() != b.extensionCount())
        return false;
    for (const auto& extension : a.extensions()) {
        bool found = false;
        for (const auto& other : b.extensions())
            found = found || extension->equals(*other);
        if (!found)
            return false;
    }
    return true;
}

} // namespace

const ThemeData& ThemeData::standardLight()
{
    // A function-local static: built on the first call, thread-safe since C++11, and the same
    // reference on every later call.
    static const ThemeData data = standard(Brightness::light);
    return data;
}

const ThemeData& ThemeData::standardDark()
{
    static const ThemeData data = standard(Brightness::dark);
    return data;
}

void ThemeData::setExtensions(const ExtensionList& extensions)
{
    // Clearing first makes the result exactly the given list; null entries are dropped by
    // addExtension.
    m_extensions.clear();
    for (const auto& extension : extensions)
        addExtension(extension);
}

void ThemeData::addExtension(std::shared_ptr<const ThemeExtension> extension)
{
    if (!extension)
        return;
    // Keyed by the dynamic type, so ext<T>() finds only an extension whose most-derived class is
    // T.
    const std::type_index type = extension->type();
    m_extensions[type] = std::move(extension);
}

// The order is std::map's order over type_index, not the order of insertion.
ThemeData::ExtensionList ThemeData::extensions() const
{
    ExtensionList list;
    list.reserve(m_extensions.size());
    for (const auto& [type, extension] : m_extensions)
        list.push_back(extension);
    return list;
}

ThemeData ThemeData::withExtensions(const ExtensionList& extensions) const
{
    // The copy shares the extension objects through shared_ptr; only its map is replaced.
    ThemeData copy = *this;
    copy.setExtensions(extensions);
    return copy;
}

bool operator==(const ThemeData& a, const ThemeData& b)
{
    // Compares every data member in turn, ending with the extensions; a member added to ThemeData
    // has to be added here, as the comparison is written out by hand.
    return a.colorScheme == b.colorScheme && a.primaryColor == b.primaryColor
        && a.primaryColorDark == b.primaryColorDark && a.primaryColorLight == b.primaryColorLight
        && a.highlightColor == b.highlightColor && a.indicatorColor == b.indicatorColor
        && a.disabledColor == b.disabledColor && a.scaffoldBackgroundColor == b.scaffoldBackgroundColor
        && a.canvasColor == b.canvasColor && a.cardColor == b.cardColor
        && a.dialogBackgroundColor == b.dialogBackgroundColor && a.textTheme == b.textTheme
        && a.primaryTextTheme == b.primaryTextTheme && a.iconTheme == b.iconTheme && a.appBarTheme == b.appBarTheme
        && a.elevatedButtonStyle == b.elevatedButtonStyle && a.filledButtonStyle == b.filledButtonStyle
        && a.textButtonStyle == b.textButtonStyle && a.outlinedButtonStyle == b.outlinedButtonStyle
        && a.dialogTheme == b.dialogTheme && a.snackBarTheme == b.snackBarTheme && a.tooltipTheme == b.tooltipTheme
        && a.drawerTheme == b.drawerTheme && a.popupMenuTheme == b.popupMenuTheme
        && a.datePickerTheme == b.datePickerTheme && a.floatingActionButtonTheme == b.floatingActionButtonTheme
        && a.tabBarTheme == b.tabBarTheme && sameExtensions(a, b);
}

} // namespace ks
