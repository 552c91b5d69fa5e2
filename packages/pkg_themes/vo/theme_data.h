#pragma once

#include "pkg_colors/models/rgb.h"
#include "pkg_themes/enums/brightness.h"
#include "pkg_themes/vo/color_scheme.h"
#include "pkg_themes/vo/component_themes.h"
#include "pkg_themes/vo/text_theme.h"
#include "pkg_themes/vo/theme_extension.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace ks
{

// Everything a window is dressed with: colour roles, text sizes, component styles and a map of
// typed extensions. A plain value, copied freely; the seven themes build theirs once and never
// change them. Colours are the colour library's RGB (ks::toColor of pkg_core_ui makes a QColor).
//
//     const ThemeData& theme = Theme::of(this);
//     painter.fillRect(rect(), toColor(theme.colorScheme.primary));
//     if (const auto* button = theme.ext<KSButtonThemeExtension>())
//         minimumWidth = button->minWidth.value_or(0);
class ThemeData
{
public:
    using ExtensionList = std::vector<std::shared_ptr<const ThemeExtension>>;

    // The toolkit's own light and dark theme data, which the customer themes derive from and which
    // Theme::of gives where no theme is applied. They carry no extensions.
    static const ThemeData& standardLight();
    static const ThemeData& standardDark();

    ColorScheme colorScheme;

    RGB primaryColor = RGB(255, 0, 0, 0);
    RGB primaryColorDark = RGB(255, 0, 0, 0);
    RGB primaryColorLight = RGB(255, 0, 0, 0);
    // The ink of a control under the pointer.
    RGB highlightColor = RGB(255, 0, 0, 0);
    RGB indicatorColor = RGB(255, 0, 0, 0);
    RGB disabledColor = RGB(255, 0, 0, 0);
    // The ground of pages.
    RGB scaffoldBackgroundColor = RGB(255, 0, 0, 0);
    RGB canvasColor = RGB(255, 0, 0, 0);
    RGB cardColor = RGB(255, 0, 0, 0);
    RGB dialogBackgroundColor = RGB(255, 0, 0, 0);

    TextTheme textTheme;
    // Text on the primary colour.
    TextTheme primaryTextTheme;
    IconThemeData iconTheme;
    AppBarTheme appBarTheme;

    // Absent: buttons of that kind draw with their own defaults.
    std::optional<ButtonStyle> elevatedButtonStyle;
    std::optional<ButtonStyle> filledButtonStyle;
    std::optional<ButtonStyle> textButtonStyle;
    std::optional<ButtonStyle> outlinedButtonStyle;

    DialogTheme dialogTheme;
    SnackBarTheme snackBarTheme;
    TooltipTheme tooltipTheme;
    DrawerTheme drawerTheme;
    PopupMenuTheme popupMenuTheme;
    DatePickerTheme datePickerTheme;
    FloatingActionButtonTheme floatingActionButtonTheme;
    TabBarTheme tabBarTheme;

    Brightness brightness() const { return colorScheme.brightness; }

    // The extension of exactly type T, or nullptr when the theme carries none.
    template <class T>
    const T* ext() const
    {
        const auto found = m_extensions.find(std::type_index(typeid(T)));
        return found == m_extensions.end() ? nullptr : static_cast<const T*>(found->second.get());
    }

    // Replaces the extensions by `extensions`; of two of the same type the later one wins.
    void setExtensions(const ExtensionList& extensions);
    // Adds one extension, replacing one of the same type.
    void addExtension(std::shared_ptr<const ThemeExtension> extension);
    std::size_t extensionCount() const { return m_extensions.size(); }
    // The extensions, in no particular order.
    ExtensionList extensions() const;

    // A copy whose extensions are exactly `extensions`.
    ThemeData withExtensions(const ExtensionList& extensions) const;

    // Every member equal, extensions compared by value.
    friend bool operator==(const ThemeData& a, const ThemeData& b);

private:
    std::map<std::type_index, std::shared_ptr<const ThemeExtension>> m_extensions;
};

} // namespace ks
