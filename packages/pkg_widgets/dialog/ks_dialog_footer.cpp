/*
 * Builds the dialog footer as a fixed-height band with rounded bottom corners. Its children sit in
 * one row inside a focus group, so Tab follows the row's order. The fill comes from the theme's
 * dialog extension, or from the primary colour without one. refresh applies it again each time
 * event reports a theme change.
 */
#include "pkg_widgets/dialog/ks_dialog_footer.h"

#include "pkg_widgets/decorations/ks_border_decoration.h"
#include "pkg_widgets/focus/ks_focus_group.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"
#include "pkg_themes/utils/theme.h"

#include <QEvent>
#include <QHBoxLayout>

#include <algorithm>

namespace ks
{

KSDialogFooter::KSDialogFooter(std::vector<QWidget*> children, QWidget* parent)
    : KSDecoratedBox({}, parent)
    , m_items(std::move(children))
{
    // Of the 72, the layout's 20 of padding at top and bottom leaves at most 32 for the row.
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    for (QWidget* child : m_items) {
        if (child)
            rowLayout->addWidget(child, 0, Qt::AlignVCenter);
    }
    // The row fills the band with its children at the start; a spacer among them takes the rest.
    const bool hasSpacer = std::any_of(m_items.begin(), m_items.end(), [](const QWidget* child) {
        return child && (child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
    });
    // A child whose horizontal policy can expand, such as spacer(), takes the leftover width
    // itself. Only when there is none does a trailing stretch keep the children at the left.
    if (!hasSpacer)
        rowLayout->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    // Stretch 1 gives the focus group, and with it the row, the band's whole width.
    layout->addWidget(new KSFocusGroup(row), 1, Qt::AlignVCenter);
    refresh();
}

QColor KSDialogFooter::backgroundColor() const
{
    const ThemeData& theme = Theme::of(this);
    const auto* extension = theme.ext<KSDialogThemeExtension>();
    if (extension && extension->footerBackgroundColor)
        return toColor(*extension->footerBackgroundColor);
    return toColor(theme.primaryColor);
}

void KSDialogFooter::refresh()
{
    // Compared before setting, so an unchanged theme colour causes no margin reset or repaint.
    const KSBoxDecoration decoration = KSBorderDecoration::bottomRound(backgroundColor());
    if (decoration != this->decoration())
        setDecoration(decoration);
}

QWidget* KSDialogFooter::spacer()
{
    auto* box = new QWidget;
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    return box;
}

bool KSDialogFooter::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return KSDecoratedBox::event(event); }, [this] { refresh(); });
}

} // namespace ks
