/*
 * Builds the runner page's widget tree once, in the constructor, and keeps the runner and the
 * progress card in step with the busy flag and the page model. The body is a positioned stack
 * holding a padded column (the optional form above the worker runner), the centred progress card
 * and the footer widgets, all wrapped in a scaffold with an app bar. The BusyProvider and the
 * controller's model both call refreshLater, which folds a burst of changes into one queued
 * refresh.
 */
#include "pkg_simple_runner/pages/simple_runner_page_view.h"

#include "pkg_simple_runner/models/simple_runner_page_model.h"
#include "pkg_simple_runner/pages/simple_runner_page.h"
#include "pkg_simple_runner/providers/busy_provider.h"
#include "pkg_simple_runner/widgets/header_widgets.h"
#include "pkg_simple_runner/widgets/positioned_stack.h"
#include "pkg_simple_runner/widgets/step_trail.h"
#include "pkg_simple_runner/widgets/worker_progress.h"
#include "pkg_simple_runner/widgets/worker_runner.h"
#include "pkg_simple_runner/widgets/worker_runner_view.h"

#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_scaffold.h"
#include "pkg_state_management/extensions/read_context.h"

#include "ks_platform/uncaught.h"

#include <QTimer>
#include <QVBoxLayout>

namespace ks
{

SimpleRunnerPageView::SimpleRunnerPageView(SimpleRunnerPageController& controller, SimpleRunnerPage* page)
    : KSStatefulWidgetView<SimpleRunnerPageController>(controller, page)
    , m_page(page)
{
    auto* body = new PositionedStack;
    body->setParent(this);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(0);
    // form() is a factory that takes the page; when none is set m_form stays null and the column
    // holds only the runner.
    m_form = page->form() ? page->form()(page) : nullptr;
    if (m_form)
        column->addWidget(m_form);
    // The runner starts with the flag as it is now; later changes reach it through refresh.
    const bool busy = read<BusyProvider>(page)->busy();
    m_runner = new WorkerRunner(page->readForm(), busy);
    // Stretch factor 1: the runner takes the column's spare height, while the form keeps its own.
    column->addWidget(m_runner, 1);
    body->addChild(content, StackPosition::fill());

    m_progress = new WorkerProgress;
    // Told with the progress: the step the trail shows last.
    m_progress->setStepReader([this]() -> QString {
        // The reader gives an empty string while the runner has no view yet or its trail is empty;
        // otherwise it gives the label of the trail's last item.
        const WorkerRunnerView* view = m_runner->view();
        if (!view || view->trail()->items().empty())
            return {};
        return QString::fromStdString(view->trail()->items().back().label);
    });
    body->addChild(m_progress, StackPosition::centred());

    for (const FooterWidget& footer : footerWidgets(page))
        body->addChild(footer.widget, footer.position);

    m_scaffold = new KSScaffold(new KSAppBar(appBarTitle(page->title()), headerWidgets()), body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    read<BusyProvider>(page)->addListener(this, [this] { refreshLater(); });
    controller.model()->addListener(this, [this] { refreshLater(); });
    // Run at once, so the card starts shown or hidden by the current flag instead of waiting for
    // the first change.
    refresh();
}

void SimpleRunnerPageView::refreshLater()
{
    // Every progress message changes the model, many of them a frame: the card shows the latest
    // state once they have been taken in.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // A zero-delay single shot runs once the events already queued are handled; with this view as
    // its context it does not fire after the view is gone.
    QTimer::singleShot(0, this, guarded([this] { refresh(); }));
}

void SimpleRunnerPageView::refresh()
{
    // Cleared first, so a change made while refreshing queues one more refresh.
    m_refreshPending = false;
    const bool busy = read<BusyProvider>(m_page)->busy();
    m_runner->setBusy(busy);
    const SimpleRunnerPageModel& model = *state().model();
    m_progress->setProgress(model.total(), model.current(), model.totalSecondary(), model.currentSecondary(),
                            model.message());
    // The values are set even while hidden, so the card is current when it appears.
    m_progress->setVisible(busy);
}

} // namespace ks
