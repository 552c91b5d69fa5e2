#include "pkg_application_scaffold/widgets/scaffold/ks_scaffold.h"

#include "pkg_application_scaffold/models/ks_scaffold_model.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_state_management/ks_consumer.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_widgets/focus/ks_focus_group.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ks
{

KSScaffold::KSScaffold(KSAppBar* appBar, QWidget* body, QWidget* parent)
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
    new KSConsumer<KSScaffoldModel>(
        this, [this](QObject*, const std::shared_ptr<KSScaffoldModel>& model) { renderScaffold(*model); });
}

void KSScaffold::renderScaffold(const KSScaffoldModel&)
{
    renderScaffoldNormal();
}

void KSScaffold::renderScaffoldNormal()
{
    // App bar and body are laid out once; a refresh repaints the frame around them.
    ++m_renderCount;
    update();
}

bool KSScaffold::focusNextPrevChild(bool next)
{
    // Tab and Backtab follow the page as it is read, top to bottom: the bar, then the body in the
    // order it places its parts (the content before the footer), round again at the end. Qt's own
    // chain follows the order in which the widgets joined the window, which a page rebuilt in part
    // (a dialog's other view) leaves scattered.
    QList<QWidget*> stops;
    for (QWidget* widget : KSFocusGroup::focusOrderOf(this)) {
        if (widget->isVisible() && widget->isEnabled() && !widget->focusProxy())
            stops << widget;
    }
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    if (at < 0 || stops.size() < 2)
        return QWidget::focusNextPrevChild(next);
    QWidget* target = stops.at((at + (next ? 1 : stops.size() - 1)) % stops.size());
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void KSScaffold::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), *groundColor());
}

std::optional<QColor> KSScaffold::groundColor() const
{
    return toColor(Theme::of(this).scaffoldBackgroundColor);
}

bool KSScaffold::event(QEvent* event)
{
    // The frame is painted in the theme's colour.
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { update(); });
}

void KSScaffold::showNotice(const QWidget* context,
                            const QString& text,
                            std::optional<QColor> background,
                            std::chrono::milliseconds duration)
{
    KSNoticeArea::of(context).showNotice(text, std::move(background), duration);
}

void KSScaffold::showNotice(const QWidget* context,
                            QWidget* content,
                            std::optional<QColor> background,
                            std::chrono::milliseconds duration)
{
    KSNoticeArea::of(context).showNotice(content, std::move(background), duration);
}

void KSScaffold::clearNotices(const QWidget* context)
{
    KSNoticeArea::of(context).clearNotices();
}

QWidget* KSScaffold::showToast(const QWidget* context, QWidget* content, KSToastOptions options)
{
    return KSNoticeArea::of(context).showToast(content, std::move(options));
}

} // namespace ks
