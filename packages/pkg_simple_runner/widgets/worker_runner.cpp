#include "pkg_simple_runner/widgets/worker_runner.h"

#include "pkg_simple_runner/models/worker_runner_model.h"
#include "pkg_simple_runner/widgets/worker_runner_controller.h"
#include "pkg_simple_runner/widgets/worker_runner_view.h"

#include "pkg_state_management/ks_provider.h"

#include <QEvent>
#include <QVBoxLayout>

namespace ks
{

WorkerRunner::WorkerRunner(FormParametersReader readForm, bool busy, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::make_unique<WorkerRunnerController>(*this, std::move(readForm)))
    , m_busy(busy)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WorkerRunner::~WorkerRunner() = default;

void WorkerRunner::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

bool WorkerRunner::event(QEvent* event)
{
    // After the base: the widget counts as polished then, so consumers made here start at once.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish && !m_view) {
        // The dependency step, then the view under a provider of the controller's model.
        m_controller->setUp();
        const auto model = m_controller->model();
        KSProvider<WorkerRunnerModel>([model](QObject*) { return model; }, false).attachTo(this);
        m_view = new WorkerRunnerView(*m_controller, this);
        layout()->addWidget(m_view);
    }
    return handled;
}

} // namespace ks
