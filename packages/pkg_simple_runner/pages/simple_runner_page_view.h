#pragma once

#include "pkg_simple_runner/pages/simple_runner_page_controller.h"

#include "pkg_core_ui/wv/ks_stateful_widget_view.h"

namespace ks
{

class KSScaffold;
class SimpleRunnerPage;
class WorkerProgress;
class WorkerRunner;

// What the runner page shows: a scaffold whose app bar holds the title row and the header views,
// and whose body stacks the form above the worker runner, the progress card while busy, and the
// footer views. Refreshes once after the busy flag or the page model changed, however often they
// did meanwhile.
class SimpleRunnerPageView : public KSStatefulWidgetView<SimpleRunnerPageController>
{
    Q_OBJECT

public:
    SimpleRunnerPageView(SimpleRunnerPageController& controller, SimpleRunnerPage* page);

    KSScaffold* scaffold() const { return m_scaffold; }
    QWidget* form() const { return m_form; }
    WorkerRunner* runner() const { return m_runner; }
    WorkerProgress* progress() const { return m_progress; }

    void refresh();

private:
    void refreshLater();

    SimpleRunnerPage* m_page;
    KSScaffold* m_scaffold;
    QWidget* m_form;
    WorkerRunner* m_runner;
    WorkerProgress* m_progress;
    bool m_refreshPending = false;
};

} // namespace ks
