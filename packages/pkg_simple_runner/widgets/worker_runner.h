#pragma once

#include "pkg_simple_runner/providers/form_parameters_reader.h"

#include <QWidget>

#include <memory>

namespace ks
{

class WorkerRunnerController;
class WorkerRunnerView;

// The lower part of the runner page: the log, the step trail and the Start button that runs the
// application's job. Needs the frame's provider tree above it (event bus, build version, worker,
// the form parameters, queue, busy and form-valid flags) and the frame's texts.
class WorkerRunner : public QWidget
{
    Q_OBJECT

public:
    WorkerRunner(FormParametersReader readForm, bool busy = false, QWidget* parent = nullptr);
    ~WorkerRunner() override;

    // For the form parameters that the tree provides under P.
    template <class P>
    static WorkerRunner* create(bool busy = false, QWidget* parent = nullptr)
    {
        return new WorkerRunner(formParametersReader<P>(), busy, parent);
    }

    // Whether a run is under way (the runner page's busy flag): the Start button then goes.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    WorkerRunnerController& controller() const { return *m_controller; }
    // The view, made when the runner is first shown; null before.
    WorkerRunnerView* view() const { return m_view; }

signals:
    void busyChanged(bool busy);

protected:
    bool event(QEvent* event) override;

private:
    std::unique_ptr<WorkerRunnerController> m_controller;
    WorkerRunnerView* m_view = nullptr;
    bool m_busy;
};

} // namespace ks
