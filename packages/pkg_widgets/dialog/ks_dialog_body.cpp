/*
 * Builds the dialog body as a decorated box whose only decoration is a fill colour from the theme.
 * It stacks the children in a padded column, and stretches place them at the top, centre or
 * bottom. refresh recomputes the fill, and event runs it again after theme changes.
 */
#include "pkg_widgets/dialog/ks_dialog_body.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"
#include "pkg_themes/utils/theme.h"

#include <QEvent>
#include <QVBoxLayout>

namespace ks
{

KSDialogBody::KSDialogBody(std::vector<QWidget*> children, Options options, QWidget* parent)
    : KSDecoratedBox({}, parent)
    , m_options(options)
    , m_items(std::move(children))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);
    // Only the vertical bits count. With AlignVCenter a stretch goes on both sides, with
    // AlignBottom only above the children, and with AlignTop only below them.
    const Qt::Alignment along = m_options.mainAxisAlignment & Qt::AlignVertical_Mask;
    if (along == Qt::AlignVCenter || along == Qt::AlignBottom)
        layout->addStretch(1);
    for (QWidget* child : m_items) {
        // Null entries stay in items() but take no place in the layout.
        if (child)
            layout->addWidget(child);
    }
    if (along != Qt::AlignBottom)
        layout->addStretch(1);
    refresh();
}

QColor KSDialogBody::backgroundColor() const
{
    const ThemeData& theme = Theme::of(this);
    const auto* extension = theme.ext<KSDialogThemeExtension>();
    if (extension && extension->bodyBackgroundColor)
        return toColor(*extension->bodyBackgroundColor);
    return toColor(theme.dialogBackgroundColor);
}

void KSDialogBody::refresh()
{
    KSBoxDecoration decoration;
    decoration.color = backgroundColor();
    // Comparing first skips setDecoration, and so its margin reset and repaint, when the theme
    // left the colour as it was.
    if (decoration != this->decoration())
        setDecoration(decoration);
}

QWidget* KSDialogBody::gap(int height)
{
    auto* box = new QWidget;
    box->setFixedHeight(height);
    box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return box;
}

bool KSDialogBody::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return KSDecoratedBox::event(event); }, [this] { refresh(); });
}

} // namespace ks
