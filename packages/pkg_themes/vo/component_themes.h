#pragma once

#include "pkg_colors/models/rgb.h"
#include "pkg_themes/vo/decoration.h"
#include "pkg_themes/vo/text_theme.h"

#include <optional>

namespace ks
{

// The styles of the components a theme dresses. Every member is optional: absent means "the
// component's own default". Plain values; kit widgets read them through Theme::of(widget).

// The colour and size of icons.
struct IconThemeData
{
    std::optional<RGB> color{};
    std::optional<double> size{};

    IconThemeData withColor(const RGB& value) const
    {
        IconThemeData copy = *this;
        copy.color = value;
        return copy;
    }

    friend bool operator==(const IconThemeData&, const IconThemeData&) = default;
};

// A colour that can differ while a control is pressed or disabled.
struct StateColor
{
    RGB normal = RGB(255, 0, 0, 0);
    std::optional<RGB> pressed{};
    std::optional<RGB> disabled{};

    static StateColor all(const RGB& color) { return StateColor{color, std::nullopt, std::nullopt}; }
    RGB resolve(bool isPressed, bool isDisabled) const
    {
        if (isDisabled && disabled)
            return *disabled;
        if (isPressed && pressed)
            return *pressed;
        return normal;
    }

    friend bool operator==(const StateColor&, const StateColor&) = default;
};

// How a button draws itself.
struct ButtonStyle
{
    std::optional<StateColor> backgroundColor{};
    std::optional<StateColor> foregroundColor{};
    std::optional<StateColor> iconColor{};
    // Laid over the button while the pointer is on it (normal) or while it is pressed.
    std::optional<StateColor> overlayColor{};
    std::optional<EdgeInsets> padding{};
    // Absent: the button keeps its own shape.
    std::optional<RoundedShape> shape{};
    // The outline of outlined buttons.
    std::optional<BorderSide> side{};

    friend bool operator==(const ButtonStyle&, const ButtonStyle&) = default;
};

// The window's title bar.
struct AppBarTheme
{
    std::optional<RGB> backgroundColor{};
    std::optional<RGB> foregroundColor{};
    std::optional<double> toolbarHeight{};
    std::optional<double> elevation{};
    std::optional<IconThemeData> iconTheme{};
    // The icons of the bar's trailing buttons.
    std::optional<IconThemeData> actionsIconTheme{};

    friend bool operator==(const AppBarTheme&, const AppBarTheme&) = default;
};

struct DialogTheme
{
    std::optional<RGB> backgroundColor{};
    std::optional<RoundedShape> shape{};

    friend bool operator==(const DialogTheme&, const DialogTheme&) = default;
};

// The notices at the bottom of the window.
struct SnackBarTheme
{
    std::optional<RGB> backgroundColor{};
    std::optional<TextStyle> contentTextStyle{};

    friend bool operator==(const SnackBarTheme&, const SnackBarTheme&) = default;
};

struct TooltipTheme
{
    std::optional<BoxDecoration> decoration{};
    std::optional<EdgeInsets> padding{};
    std::optional<TextStyle> textStyle{};

    friend bool operator==(const TooltipTheme&, const TooltipTheme&) = default;
};

struct DrawerTheme
{
    std::optional<RGB> backgroundColor{};
    std::optional<RoundedShape> shape{};

    friend bool operator==(const DrawerTheme&, const DrawerTheme&) = default;
};

struct PopupMenuTheme
{
    std::optional<RGB> color{};
    std::optional<RGB> surfaceTintColor{};

    friend bool operator==(const PopupMenuTheme&, const PopupMenuTheme&) = default;
};

struct DatePickerTheme
{
    std::optional<RGB> backgroundColor{};
    std::optional<RoundedShape> shape{};
    std::optional<RGB> todayForegroundColor{};

    friend bool operator==(const DatePickerTheme&, const DatePickerTheme&) = default;
};

struct FloatingActionButtonTheme
{
    std::optional<RGB> backgroundColor{};
    std::optional<RGB> foregroundColor{};

    friend bool operator==(const FloatingActionButtonTheme&, const FloatingActionButtonTheme&) = default;
};

struct TabBarTheme
{
    std::optional<RGB> labelColor{};
    std::optional<RGB> unselectedLabelColor{};

    friend bool operator==(const TabBarTheme&, const TabBarTheme&) = default;
};

} // namespace ks
