/*
 * Derives a light colour scheme from a seed colour. The seed is converted to HSL, and five
 * palettes keep or turn its hue at scaled saturations. Each role reads a fixed lightness from one
 * palette, and roles not assigned here keep `base`'s values.
 */
#include "pkg_themes/utils/seeded_color_scheme.h"

#include "pkg_colors/colors.h"

#include <cmath>

namespace ks
{

namespace
{

// A fixed hue and saturation; only the lightness varies between the tones taken from it.
struct Palette
{
    double hue;
    double saturation;

    // Maps a tone of 0..100 to an HSL lightness of 0..1 at full alpha. For example, tone(40) gives
    // lightness 0.4, and tone(100) gives white whatever the hue.
    RGB tone(int lightness) const { return HSL2RGB(HSL(255, hue, saturation, lightness / 100.0)); }
};

} // namespace

ColorScheme seededLightScheme(const RGB& seed, const ColorScheme& base)
{
    const HSL hsl = RGB2HSL(seed);
    const Palette primary{hsl.hue(), hsl.saturation()};
    const Palette secondary{hsl.hue(), hsl.saturation() * 0.3};
    // fmod wraps the turned hue back into 0..360, so a seed hue of 330 becomes 390 and then 30.
    const Palette tertiary{std::fmod(hsl.hue() + 60.0, 360.0), hsl.saturation() * 0.5};
    const Palette neutral{hsl.hue(), hsl.saturation() * 0.06};
    const Palette neutralVariant{hsl.hue(), hsl.saturation() * 0.12};

    ColorScheme s = base;
    s.brightness = Brightness::light;
    s.primary = primary.tone(40);
    s.onPrimary = primary.tone(100);
    s.primaryContainer = primary.tone(90);
    s.onPrimaryContainer = primary.tone(10);
    s.inversePrimary = primary.tone(80);
    s.secondary = secondary.tone(40);
    s.onSecondary = secondary.tone(100);
    s.secondaryContainer = secondary.tone(90);
    s.onSecondaryContainer = secondary.tone(10);
    s.tertiary = tertiary.tone(40);
    s.onTertiary = tertiary.tone(100);
    s.tertiaryContainer = tertiary.tone(90);
    s.onTertiaryContainer = tertiary.tone(10);
    s.surface = neutral.tone(98);
    s.onSurface = neutral.tone(10);
    s.onSurfaceVariant = neutralVariant.tone(30);
    // The tint follows the primary tone just set, so it must come after the assignment to primary.
    s.surfaceTint = s.primary;
    s.surfaceContainer = neutral.tone(94);
    s.surfaceContainerHighest = neutral.tone(90);
    s.outline = neutralVariant.tone(50);
    s.outlineVariant = neutralVariant.tone(80);
    // Shadow and scrim are opaque black whatever the seed.
    s.shadow = RGB(255, 0, 0, 0);
    s.scrim = RGB(255, 0, 0, 0);
    s.inverseSurface = neutral.tone(20);
    s.onInverseSurface = neutral.tone(95);
    return s;
}

} // namespace ks
