#include "pkg_application_scaffold/widgets/scaffold/scaffold.h"

#include "pkg_application_scaffold/widgets/scaffold/app_bar.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_widgets/focus/ks_focus_group.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ks
{

Scaffold::Scaffold(AppBar* appBar, QWidget* body, QWidget* parent)
    : QWidget(parent)
    , m_appBar(appBar)
    , m_body(body)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_appBar != nullptr)
        layout->addWidget(m_appBar);
    if (m_body != nullptr)
        layout->addWidget(m_body, 1);
}

bool Scaffold::focusNextPrevChild(bool next)
{
    // Tab and Backtab follow the page as it is read, top to bottom: the bar, then the body in the
    // order it places its parts (the content before the footer), round again at the end. Qt's own
    // chain follows the order in which the widgets joined the window, which a page rebuilt in part
    // (a dialog's other view) leaves scattered.
    return KSFocusGroup::moveFocusAmong(KSFocusGroup::focusOrderOf(this), next) || QWidget::focusNextPrevChild(next);
}

void Scaffold::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), *groundColor());
}

std::optional<QColor> Scaffold::groundColor() const
{
    return toColor(Theme::of(this).scaffoldBackgroundColor);
}

bool Scaffold::event(QEvent* event)
{
    // The frame is painted in the theme's colour.
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { update(); });
}

} // namespace ks
