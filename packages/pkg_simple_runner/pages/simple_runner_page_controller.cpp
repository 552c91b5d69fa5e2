/*
 * Connects the runner page to the event bus. setUp subscribes to busy, ready, progress and image
 * events, and the handlers update the busy provider, the page model and the window notices.
 * Subscriptions are cancelled on a repeated setUp and in the destructor, after the model is
 * disposed. The model is held by a shared pointer, so each posted microtask owns its own copy of
 * that pointer.
 */
#include "pkg_simple_runner/pages/simple_runner_page_controller.h"

#include "pkg_simple_runner/events/busy_event.h"
#include "pkg_simple_runner/events/progress_event.h"
#include "pkg_simple_runner/events/progress_image_event.h"
#include "pkg_simple_runner/events/ready_event.h"
#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/models/simple_runner_page_model.h"
#include "pkg_simple_runner/providers/busy_provider.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"

#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/navigation/notice_host.h"
#include "pkg_state_management/extensions/read_context.h"

#include "ks_platform/microtasks.h"

#include <QPointer>
#include <QWidget>

namespace ks
{

SimpleRunnerPageController::SimpleRunnerPageController(QWidget& widget)
    : m_widget(&widget)
    , m_model(std::make_shared<SimpleRunnerPageModel>())
{ }

SimpleRunnerPageController::~SimpleRunnerPageController()
{
    m_model->dispose();
    cancelSubscriptions();
}

void SimpleRunnerPageController::cancelSubscriptions()
{
    for (auto& subscription : m_subscriptions)
        subscription.cancel();
    m_subscriptions.clear();
}

void SimpleRunnerPageController::setUp()
{
    // Cancelling first makes setUp repeatable without registering each handler twice.
    cancelSubscriptions();
    const auto bus = read<EventBus>(m_widget);
    m_subscriptions.push_back(bus->on<BusyEvent>([this](const BusyEvent&) { ON_Busy(); }));
    m_subscriptions.push_back(bus->on<ReadyEvent>([this](const ReadyEvent&) { ON_Ready(); }));
    m_subscriptions.push_back(bus->on<ProgressEvent>([this](const ProgressEvent& event) { ON_Progress(event); }));
    // Nothing in this system sends an image; the page shows none.
    m_subscriptions.push_back(bus->on<ProgressImageEvent>([](const ProgressImageEvent&) {}));
}

// Marks the window busy and clears its notices now, and resets the page counters to 1 of 1 in a
// posted microtask rather than during this call.
void SimpleRunnerPageController::ON_Busy()
{
    read<BusyProvider>(m_widget)->setBusy(true);
    Microtasks::post([model = m_model] {
        model->setCurrent(1);
        model->setTotal(1);
    });
    if (NoticeHost* notices = NoticeHost::of(m_widget))
        notices->clearNotices();
}

void SimpleRunnerPageController::ON_Ready()
{
    read<BusyProvider>(m_widget)->setBusy(false);
    // The QPointer becomes null if the page is deleted before the microtask runs. The navigator is
    // preferred as the context, and the page is only the fallback.
    Microtasks::post([model = m_model, page = QPointer<QWidget>(m_widget)] {
        model->setCurrent(1);
        model->setTotal(1);
        // The texts and notices of the window, also when this page has gone meanwhile.
        const QObject* context = navigatorKey ? static_cast<const QObject*>(navigatorKey.data()) : page.data();
        NoticeHost* notices = NoticeHost::of(context);
        if (!notices)
            return;
        notices->clearNotices();
        // Shows the ready text of the window's text set followed by "...", for example "Klaar..."
        // in Dutch, for the ready-notice duration of the current timings.
        notices->showNotice(SimpleRunnerText::of(context)->ready() + "...", SimpleRunnerTimings::current().readyNotice);
    });
}

void SimpleRunnerPageController::ON_Progress(const ProgressEvent& event)
{
    // Secondary events set the inner counter and the item message, and other events set the main
    // counter. The model stores totals below 1 as 1.
    if (event.secondary) {
        m_model->setMessage(event.message);
        m_model->setCurrentSecondary(event.current);
        m_model->setTotalSecondary(event.total);
    } else {
        m_model->setCurrent(event.current);
        m_model->setTotal(event.total);
    }
}

} // namespace ks
