#include "pkg_themes/services/theme_applier.h"

#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_themes/services/theme_style.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_themes/utils/theme_colors.h"

#include "pkg_colors/utils/contrast.h"
#include "pkg_core_ui/extensions/color_extension.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QToolTip>
#include <QWidget>

#include <cmath>

namespace ks
{

namespace
{

QColor mixed(const RGB& from, const RGB& to, double t)
{
    return toColor(*lerpColor(from, to, t));
}

// Notes which objects Qt tells of a palette change.
class PaletteChangeRecorder : public QObject
{
public:
    QSet<const QObject*> told;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            told.insert(watched);
        return false;
    }
};

} // namespace

void ThemeApplier::apply(const ThemeData& data)
{
    Theme::setCurrent(data);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Once per process: the kit is drawn in Fusion, whatever the platform's own style is.
    static bool styled = false;
    if (!styled) {
        QApplication::setStyle(new ThemeStyle());
        styled = true;
    }

    const QPalette palette = paletteFor(data);
    // Qt tells only the shown widgets whose palette changes; the others are told here, so every
    // widget refreshes once, also when only the theme's other values changed.
    PaletteChangeRecorder recorder;
    app->installEventFilter(&recorder);
    QApplication::setPalette(palette);
    // Qt posts the change to the shown windows; it is delivered now, so every widget's palette is
    // the new one before anything is told.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    app->removeEventFilter(&recorder);
    QToolTip::setPalette(palette);
    QToolTip::setFont(tooltipFont(data));
    for (QWidget* widget : QApplication::allWidgets()) {
        if (recorder.told.contains(widget))
            continue;
        QEvent event(QEvent::PaletteChange);
        QCoreApplication::sendEvent(widget, &event);
    }
}

void ThemeApplier::apply(const KSThemeModel& model, ThemeMode mode)
{
    apply(select(model.light(), model.dark(), mode));
}

const ThemeData& ThemeApplier::select(const ThemeData& light, const ThemeData& dark, ThemeMode mode)
{
    return mode == ThemeMode::dark ? dark : light;
}

QPalette ThemeApplier::paletteFor(const ThemeData& data)
{
    const ColorScheme& scheme = data.colorScheme;
    const RGB& ground = data.scaffoldBackgroundColor;
    // Running text takes the text theme's colour, as the kit's texts do; the scheme's on-surface
    // colour only where the text theme has none.
    const RGB textColor = data.textTheme.bodyMedium.color.value_or(scheme.onSurface);
    const QColor text = toColor(textColor);
    const QColor button = mixed(ground, textColor, 0.12);
    // Fusion outlines fields and check boxes in a shade of the window colour, which vanishes on a
    // black ground: there the fields are lifted a little off it.
    const bool darkGround = contrastOf(ground) == RGB(255, 255, 255, 255);
    const QColor base = darkGround ? mixed(data.canvasColor, textColor, 0.08) : toColor(data.canvasColor);

    // Fusion derives its bevel shades (light, midlight, mid, dark, shadow) from these two.
    QPalette palette(button, toColor(ground));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, mixed(toRGB(base), textColor, 0.06));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, toColor(scheme.onError));
    palette.setColor(QPalette::PlaceholderText, toColor(withAlpha(textColor, 153)));
    palette.setColor(QPalette::Highlight, toColor(scheme.primary));
    palette.setColor(QPalette::HighlightedText, toColor(scheme.onPrimary));
    palette.setColor(QPalette::Link, toColor(scheme.primary));
    palette.setColor(QPalette::LinkVisited, toColor(scheme.secondary));

    const auto& tooltip = data.tooltipTheme;
    const RGB tooltipGround
        = tooltip.decoration && tooltip.decoration->color ? *tooltip.decoration->color : scheme.inverseSurface;
    const RGB tooltipText
        = tooltip.textStyle && tooltip.textStyle->color ? *tooltip.textStyle->color : scheme.onInverseSurface;
    // The theme's white text on its teal box reads at less than 4.5 to 1: the box darkens to the
    // nearest teal on which it does, a smaller change than a dark text would be.
    palette.setColor(QPalette::ToolTipBase, toColor(readableOn(tooltipGround, tooltipText, kTextContrast)));
    palette.setColor(QPalette::ToolTipText, toColor(tooltipText));

    // Disabled text: the text colour at 38 % opacity.
    const QColor disabledText = toColor(withAlpha(textColor, 97));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, mixed(ground, textColor, 0.25));
    return palette;
}

QFont ThemeApplier::tooltipFont(const ThemeData& data)
{
    QFont font = QApplication::font();
    const auto& style = data.tooltipTheme.textStyle;
    if (style && style->fontSize)
        font.setPixelSize(static_cast<int>(std::lround(*style->fontSize)));
    return font;
}

} // namespace ks
