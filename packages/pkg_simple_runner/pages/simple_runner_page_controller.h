#pragma once

#include "ks_platform/event_bus.h"

#include <QObject>

#include <memory>
#include <vector>

class QWidget;

namespace ks
{

class ProgressEvent;
class ReadyEvent;
class SimpleRunnerPageModel;

// The state of the runner page: the page model of the running job's progress and the
// subscriptions that keep it and the busy flag up to date. User-interface thread only.
class SimpleRunnerPageController : public QObject
{
    Q_OBJECT

public:
    // `widget` is the page: the context of the provider lookups.
    explicit SimpleRunnerPageController(QWidget& widget);
    // Disposes the model and cancels the subscriptions.
    ~SimpleRunnerPageController() override;

    const std::shared_ptr<SimpleRunnerPageModel>& model() const { return m_model; }

    // The dependency step: subscribes again to BusyEvent, ReadyEvent, ProgressEvent and
    // ProgressImageEvent on the event bus of the tree.
    void setUp();

private:
    void ON_Busy();
    void ON_Ready();
    void ON_Progress(const ProgressEvent& event);
    void cancelSubscriptions();

    QWidget* m_widget;
    std::shared_ptr<SimpleRunnerPageModel> m_model;
    std::vector<EventBus::Subscription> m_subscriptions;
};

} // namespace ks
