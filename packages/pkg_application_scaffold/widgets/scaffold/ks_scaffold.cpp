/*
 * Connects the kit's page frame to its model and sends the notice and toast statics to the
 * window's notice area. The constructor attaches a consumer of KSScaffoldModel whose callback runs
 * renderScaffold, which counts the refresh and schedules a repaint. Each static finds the area of
 * the given widget's window through KSNoticeArea::of and passes the call on unchanged, so any
 * widget of the window can stand as the context.
 */
#include "pkg_application_scaffold/widgets/scaffold/ks_scaffold.h"

#include "pkg_application_scaffold/models/ks_scaffold_model.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"

#include "pkg_state_management/ks_consumer.h"

namespace ks
{

KSScaffold::KSScaffold(KSAppBar* appBar, QWidget* body, QWidget* parent)
    : Scaffold(appBar, body, parent)
{
    // Every model notification ends in renderScaffold. The model's contents are not read, so each
    // refresh is the same repaint.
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

void KSScaffold::showNotice(const QWidget* context,
                            const QString& text,
                            std::optional<QColor> background,
                            std::chrono::milliseconds duration)
{
    // of() makes the area on first use, so a notice can be shown before anything else has touched
    // the window's area.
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
