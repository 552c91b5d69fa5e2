/*
 * Builds the light and dark ThemeData of a BaseTheme on top of the toolkit's standard theme data.
 * from() first picks the working colours for the base's brightness. Light uses the brand colours
 * on white, and dark uses their monochrome on the contrast of white. It then merges the option
 * extensions, adding a default button and dialog extension where none is given, and fills the
 * theme's fields through the style helpers. light() and dark() build both themes once, on first
 * use.
 */
#include "pkg_themes/base/base_theme.h"

#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"
#include "pkg_themes/extensions/ks_theme_data_extension.h"
#include "pkg_themes/utils/theme_colors.h"

#include <algorithm>

namespace ks
{

namespace
{

constexpr RGB kWhite = argb(0xFFFFFFFF);
constexpr RGB kTransparent = argb(0x00000000);
constexpr RGB kTeal = argb(0xFF009688);
constexpr RGB kGrey = argb(0xFFCFCFCF);

// The brand colours at work in one brightness.
struct Working
{
    bool light;
    RGB primary;
    RGB secondary;
    RGB tertiary;
    RGB accent;
    RGB highlight;
    RGB background;
};

// True when an entry's dynamic type is T or derives from it. A null entry casts to null, so it
// never counts.
template <class T>
bool holds(const ThemeData::ExtensionList& list)
{
    return std::any_of(list.begin(), list.end(),
                       [](const auto& extension) { return dynamic_cast<const T*>(extension.get()) != nullptr; });
}

StateColor overlayOf(const RGB& color)
{
    // Both set slots use the same colour with two different alpha values; the third slot is left
    // unset.
    return StateColor{withAlpha(color, 15), withAlpha(color, 25), std::nullopt};
}

ColorScheme styleColorScheme(const ColorScheme& base, const Working& w)
{
    // The copy keeps every field not set here at its toolkit value. Each "on" colour is contrastOf
    // its partner, and containers and surfaces take the working background.
    ColorScheme scheme = base;
    scheme.primary = w.primary;
    scheme.onPrimary = contrastOf(w.primary);
    scheme.primaryContainer = w.background;
    scheme.onPrimaryContainer = contrastOf(w.background);
    scheme.inversePrimary = w.secondary;
    scheme.secondary = w.secondary;
    scheme.onSecondary = contrastOf(w.secondary);
    scheme.secondaryContainer = w.background;
    scheme.onSecondaryContainer = contrastOf(w.background);
    scheme.tertiary = w.tertiary;
    scheme.onTertiary = contrastOf(w.tertiary);
    // The tertiary container is the same fixed grey in both brightnesses.
    scheme.tertiaryContainer = kGrey;
    scheme.onTertiaryContainer = contrastOf(kGrey);
    scheme.surface = w.background;
    scheme.surfaceTint = w.background;
    scheme.surfaceContainer = w.background;
    return scheme;
}

TextTheme styleTextTheme(const TextTheme& base)
{
    // Only these four styles change size; every other style keeps the base's font size.
    TextTheme theme = base;
    theme.bodyLarge = base.bodyLarge.withFontSize(14);
    theme.bodyMedium = base.bodyMedium.withFontSize(14);
    theme.bodySmall = base.bodySmall.withFontSize(14);
    theme.titleLarge = base.titleLarge.withFontSize(18);
    return theme;
}

ButtonStyle styleButton(const Working& w, bool defaultShapes)
{
    ButtonStyle style;
    const RGB on = contrastOf(w.primary);
    style.backgroundColor = StateColor::all(w.primary);
    style.foregroundColor = StateColor::all(on);
    style.iconColor = StateColor::all(on);
    style.overlayColor = overlayOf(w.background);
    style.padding = EdgeInsets::all(0);
    // With default shapes the shape stays unset, so the toolkit's own button shape applies.
    // Otherwise corners have radius 5 and a transparent border of width 2.
    if (!defaultShapes)
        style.shape = RoundedShape{5, BorderSide{kTransparent, 2, true}};
    return style;
}

ButtonStyle styleTextButtonTheme(const ColorScheme& base, const Working& w)
{
    ButtonStyle style;
    // These colours come from the toolkit's unstyled scheme, not from the styled one, so the
    // surface here is the base surface rather than the working background.
    style.backgroundColor = StateColor::all(base.surface);
    // The third slot holds the same fixed colour that from() uses as disabledColor.
    style.foregroundColor = StateColor{base.onSurface, std::nullopt, argb(0xFFDCDCDC)};
    style.overlayColor = overlayOf(w.background);
    style.iconColor = StateColor::all(base.onSurface);
    return style;
}

ButtonStyle styleOutlinedButtonTheme(const Working& w, bool defaultShapes)
{
    // Background and foreground stay unset; the button is drawn by its primary-coloured border of
    // width 2.
    ButtonStyle style;
    style.iconColor = StateColor::all(w.primary);
    style.overlayColor = overlayOf(w.primary);
    style.padding = EdgeInsets::all(0);
    style.side = BorderSide{w.primary, 2, true};
    if (!defaultShapes)
        style.shape = RoundedShape{5, std::nullopt};
    return style;
}

// A teal box with a thin border in the theme's border colour, square whatever the radius asked.
BoxDecoration toolTipBorderDecorationAll(double /*radius*/)
{
    return BoxDecoration{kTeal, BorderSide{argb(BaseTheme::kBorderColor), 1, true}, 0};
}

TooltipTheme styleTooltipTheme(const TooltipTheme& base)
{
    TooltipTheme theme = base;
    // The 5 has no effect, since the decoration ignores its radius.
    theme.decoration = toolTipBorderDecorationAll(5);
    theme.padding = EdgeInsets::all(20.0 / 3.0);
    // The text takes the contrast of teal so it stays readable on the teal box. The padding is
    // 20/3, about 6.67.
    theme.textStyle = TextStyle{12.0, std::nullopt, contrastOf(kTeal)};
    return theme;
}

std::shared_ptr<const ThemeExtension> defaultDialogExtension(const Working& w)
{
    auto dialog = std::make_shared<KSDialogThemeExtension>();
    // In dark, w.primary is already monochrome, and this takes its monochrome again.
    dialog->headerBackgroundColor = w.light ? w.secondary : w.primary.monochrome();
    dialog->bodyBackgroundColor = w.background;
    dialog->footerBackgroundColor = w.light ? kGrey : darkenColor(kGrey, 200);
    // This must follow the header background assignment above, which it dereferences.
    dialog->headerForegroundColor = contrastOf(*dialog->headerBackgroundColor);
    dialog->bodyForegroundColor = contrastOf(w.background);
    dialog->footerForegroundColor = contrastOf(kGrey);
    return dialog;
}

} // namespace

// The parameters begin with the accent, while the members begin with the primary; callers must
// pass them in the declared order.
BaseTheme::BaseTheme(const RGB& accent, const RGB& primary, const RGB& secondary, const RGB& tertiary, Options options)
    : m_primary(primary)
    , m_secondary(secondary)
    , m_tertiary(tertiary)
    , m_accent(accent)
    , m_options(std::move(options))
{ }

const ThemeData& BaseTheme::light() const
{
    // Either getter builds both themes, so the reference stays valid as long as this theme object.
    build();
    return *m_light;
}

const ThemeData& BaseTheme::dark() const
{
    build();
    return *m_dark;
}

void BaseTheme::build() const
{
    // call_once runs the builder exactly once, even when readers race. If from() throws, the flag
    // stays unset and the next read retries. from() is virtual, so an override in a subclass is
    // the one used.
    std::call_once(m_built, [this] {
        m_light = from(ThemeData::standardLight());
        m_dark = from(ThemeData::standardDark());
    });
}

ThemeData BaseTheme::from(const ThemeData& base) const
{
    const bool light = isLight(base);
    const RGB highlight = argb(kBorderColor);
    // The working background is white in light and contrastOf(kWhite) in dark. The highlight
    // follows the same monochrome rule as the brand colours.
    const Working w = light ? Working{true, m_primary, m_secondary, m_tertiary, m_accent, highlight, kWhite}
                            : Working{false,
                                      m_primary.monochrome(),
                                      m_secondary.monochrome(),
                                      m_tertiary.monochrome(),
                                      m_accent.monochrome(),
                                      highlight.monochrome(),
                                      contrastOf(kWhite)};

    // The order is shared extensions, then those of this brightness, then defaults. Because
    // holds() looks at the merged list, an extension of either kind given in any list suppresses
    // that default.
    ThemeData::ExtensionList extensions = m_options.extensions;
    const auto& ownBrightness = light ? m_options.extensionsLight : m_options.extensionsDark;
    extensions.insert(extensions.end(), ownBrightness.begin(), ownBrightness.end());
    if (!holds<KSButtonThemeExtension>(extensions))
        extensions.push_back(std::make_shared<KSButtonThemeExtension>(50.0, 50.0, 10.0, 5.0));
    if (!holds<KSDialogThemeExtension>(extensions))
        extensions.push_back(defaultDialogExtension(w));

    ThemeData data = base;
    data.primaryColor = w.primary;
    // Darker and lighter variants of the working primary, each shifted by 75.
    data.primaryColorDark = darkenColor(w.primary, 75);
    data.primaryColorLight = lightenColor(w.primary, 75);
    data.highlightColor = w.highlight;
    data.indicatorColor = w.accent;
    data.disabledColor = argb(0xFFDCDCDC);
    data.scaffoldBackgroundColor = w.background;
    data.canvasColor = w.background;
    data.cardColor = w.background;
    data.dialogBackgroundColor = argb(0xFFEAEAEA);
    data.colorScheme = styleColorScheme(base.colorScheme, w);
    data.textTheme = styleTextTheme(base.textTheme);
    data.primaryTextTheme = styleTextTheme(base.primaryTextTheme);

    // App bar.
    RGB foreground = contrastOf(w.primary);
    // A given foreground is used as is in light; in dark, the contrast of its monochrome is used
    // instead.
    if (m_options.onAppBar)
        foreground = light ? *m_options.onAppBar : contrastOf(m_options.onAppBar->monochrome());
    // A bar colour given for both brightnesses stays as it is in dark; a foreground as light (or
    // as dark) as that bar would hide the title, so it takes the bar's own contrast instead.
    if (!light && m_options.appBar && contrastOf(foreground) == contrastOf(*m_options.appBar))
        foreground = contrastOf(*m_options.appBar);
    AppBarTheme& appBar = data.appBarTheme;
    // A given bar colour is not made monochrome in dark. The fallback, w.primary, already is.
    appBar.backgroundColor = m_options.appBar.value_or(w.primary);
    appBar.foregroundColor = foreground;
    appBar.toolbarHeight = 56.0;
    // The base's icon theme for the bar, or a default one when it has none, is recoloured to the
    // bar's foreground and used for both icons and actions.
    const IconThemeData barIcons = base.appBarTheme.iconTheme.value_or(IconThemeData{}).withColor(foreground);
    appBar.iconTheme = barIcons;
    appBar.actionsIconTheme = barIcons;

    data.iconTheme = base.iconTheme.withColor(w.primary);
    data.elevatedButtonStyle = styleButton(w, m_options.withDefaultButtonShapes);
    // Filled buttons share the elevated style, including its shape choice.
    data.filledButtonStyle = data.elevatedButtonStyle;
    data.textButtonStyle = styleTextButtonTheme(base.colorScheme, w);
    data.outlinedButtonStyle = styleOutlinedButtonTheme(w, m_options.withDefaultButtonShapes);

    const RoundedShape dialogShape{10, std::nullopt};
    // Dialogs and date pickers use the background in light, the monochrome primary in dark, and
    // the same radius-10 shape.
    data.dialogTheme.backgroundColor = light ? w.background : w.primary;
    data.dialogTheme.shape = dialogShape;
    data.snackBarTheme.backgroundColor = w.primary;
    data.snackBarTheme.contentTextStyle = TextStyle{12.0, std::nullopt, contrastOf(w.primary)};
    data.tooltipTheme = styleTooltipTheme(base.tooltipTheme);
    data.drawerTheme.backgroundColor = w.background;
    data.drawerTheme.shape = RoundedShape{0, std::nullopt};
    data.popupMenuTheme.color = w.background;
    data.popupMenuTheme.surfaceTintColor = w.background;
    data.datePickerTheme.backgroundColor = light ? w.background : w.primary;
    data.datePickerTheme.shape = dialogShape;
    // In light the today colour stays unset and the toolkit's colour is used.
    data.datePickerTheme.todayForegroundColor = light ? std::nullopt : std::optional<RGB>(contrastOf(w.background));
    data.floatingActionButtonTheme.backgroundColor = w.accent;
    data.floatingActionButtonTheme.foregroundColor = contrastOf(w.accent);
    data.tabBarTheme.labelColor = contrastOf(w.background);
    data.tabBarTheme.unselectedLabelColor = argb(0xFF7F7F7F);
    // Set last, after every default has been appended.
    data.setExtensions(extensions);
    return data;
}

} // namespace ks
