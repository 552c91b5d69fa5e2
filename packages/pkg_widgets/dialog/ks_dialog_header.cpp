/*
 * Builds the dialog header as a fixed-height band with rounded top corners, holding a heading
 * inside a focus group. It derives its fill, text and icon colours from the theme. refresh puts
 * the fill into the decoration, the text colour into the palette and the icon colour into the icon
 * theme, and event runs it after each theme change. A flag keeps the palette change that refresh
 * itself causes from running it again.
 */
#include "pkg_widgets/dialog/ks_dialog_header.h"

#include "pkg_widgets/common/ks_heading.h"
#include "pkg_widgets/decorations/ks_border_decoration.h"
#include "pkg_widgets/focus/ks_focus_group.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"
#include "pkg_themes/utils/theme.h"

#include <QEvent>
#include <QHBoxLayout>

namespace ks
{

KSDialogHeader::KSDialogHeader(KSTextGetter title, QWidget* parent)
    : KSDecoratedBox({}, parent)
    , m_heading(new KSHeading(std::move(title)))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // The heading has the row's whole width, so a title wraps only where the row ends.
    rowLayout->addWidget(m_heading, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->addWidget(new KSFocusGroup(row), 1, Qt::AlignVCenter);
    refresh();
}

QColor KSDialogHeader::backgroundColor() const
{
    const ThemeData& theme = Theme::of(this);
    const auto* extension = theme.ext<KSDialogThemeExtension>();
    if (extension && extension->headerBackgroundColor)
        return toColor(*extension->headerBackgroundColor);
    return toColor(theme.colorScheme.secondary);
}

// The theme's header colours need not read on its header (white on a light blue does not): each
// takes the nearest shade of itself that does.
QColor KSDialogHeader::textColor() const
{
    const ThemeData& theme = Theme::of(this);
    const auto* extension = theme.ext<KSDialogThemeExtension>();
    // Text must reach kTextContrast against the fill, while iconColor asks for kGraphicContrast,
    // so one extension colour can come out as two different shades.
    if (extension && extension->headerForegroundColor)
        return readableOn(toColor(*extension->headerForegroundColor), backgroundColor(), kTextContrast);
    return readableOn(toColor(theme.colorScheme.onPrimary), backgroundColor(), kTextContrast);
}

QColor KSDialogHeader::iconColor() const
{
    const ThemeData& theme = Theme::of(this);
    const auto* extension = theme.ext<KSDialogThemeExtension>();
    if (extension && extension->headerForegroundColor)
        return readableOn(toColor(*extension->headerForegroundColor), backgroundColor(), kGraphicContrast);
    return readableOn(toColor(theme.colorScheme.onSecondary), backgroundColor(), kGraphicContrast);
}

void KSDialogHeader::refresh()
{
    // Setting the palette sends a palette change to this very widget.
    if (m_refreshing)
        return;
    m_refreshing = true;
    // Unlike the body and the footer, the decoration is set here without comparing first, so each
    // refresh resets the margins and repaints.
    setDecoration(KSBorderDecoration::topRound(backgroundColor()));
    const QColor text = textColor();
    // The palette is replaced only when a text role differs. The fresh QPalette sets just these
    // two roles, so every other role still resolves from the parent.
    if (palette().color(QPalette::WindowText) != text || palette().color(QPalette::Text) != text) {
        QPalette colours;
        colours.setColor(QPalette::WindowText, text);
        colours.setColor(QPalette::Text, text);
        setPalette(colours);
    }
    // The size is left unset, so only the colour is imposed on icons under the header.
    const KSIconThemeData icons{.color = iconColor(), .size = std::nullopt};
    // Replaced only when different, which avoids another change passing through the subtree.
    if (KSIconTheme::at(this) != icons)
        KSIconTheme::set(this, icons);
    m_refreshing = false;
}

bool KSDialogHeader::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return KSDecoratedBox::event(event); }, [this] { refresh(); });
}

} // namespace ks
