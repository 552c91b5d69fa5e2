#pragma once

#include "pkg_colors/models/rgb.h"
#include "pkg_themes/interfaces/i_theme.h"
#include "pkg_themes/vo/theme_data.h"

#include <memory>
#include <mutex>
#include <optional>

namespace ks
{

// The named options of a BaseTheme.
struct BaseThemeOptions
{
    // App bar background; absent: the primary colour.
    std::optional<RGB> appBar{};
    // App bar foreground; absent: black or white, whichever contrasts with the primary colour.
    std::optional<RGB> onAppBar{};
    // True: buttons keep their own shapes; false: they get rounded corners of radius 5.
    bool withDefaultButtonShapes = false;
    // Carried in both brightnesses, in light only and in dark only.
    ThemeData::ExtensionList extensions{};
    ThemeData::ExtensionList extensionsLight{};
    ThemeData::ExtensionList extensionsDark{};
};

// A theme derived from four brand colours and a few options: the base of the customer themes.
// In dark brightness the brand colours turn grey (their monochrome) on a black ground; a given
// app bar colour is kept as it is.
//
// The pair of theme data is built on the first read of light() or dark() (light first), through
// the most derived from(), so subclasses can refine it.
class BaseTheme : public ITheme
{
public:
    using Options = BaseThemeOptions;

    // The highlight colour and the border of the theme's tooltips.
    static constexpr std::uint32_t kBorderColor = 0xFFCFD8DC;

    BaseTheme(const RGB& accent, const RGB& primary, const RGB& secondary, const RGB& tertiary, Options options = {});

    const ThemeData& light() const override;
    const ThemeData& dark() const override;

    // The theme data derived from the toolkit's standard light or dark theme data `base`.
    virtual ThemeData from(const ThemeData& base) const;

    const std::optional<RGB>& appBar() const { return m_options.appBar; }
    const std::optional<RGB>& onAppBar() const { return m_options.onAppBar; }
    const RGB& primary() const { return m_primary; }
    const RGB& secondary() const { return m_secondary; }
    const RGB& tertiary() const { return m_tertiary; }
    const RGB& accent() const { return m_accent; }
    bool withDefaultButtonShapes() const { return m_options.withDefaultButtonShapes; }
    const ThemeData::ExtensionList& extensions() const { return m_options.extensions; }
    const ThemeData::ExtensionList& extensionsLight() const { return m_options.extensionsLight; }
    const ThemeData::ExtensionList& extensionsDark() const { return m_options.extensionsDark; }

private:
    void build() const;

    RGB m_primary;
    RGB m_secondary;
    RGB m_tertiary;
    RGB m_accent;
    Options m_options;

    mutable std::once_flag m_built;
    mutable std::optional<ThemeData> m_dark;
    mutable std::optional<ThemeData> m_light;
};

} // namespace ks
