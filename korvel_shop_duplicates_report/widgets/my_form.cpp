/*
 * Implements the invisible runner-page form, which defers its setup until its first Polish event.
 * Setup then subscribes to logouts on LocalEventBus and asks MyFormParametersProvider to validate.
 * A logout clears the form and queue providers and the scaffold notices, then navigates to
 * /sample. The destructor removes the subscription only if that setup ran.
 */
#include "korvel_shop_duplicates_report/widgets/my_form.h"

#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"

#include "pkg_application_scaffold/widgets/scaffold/ks_scaffold.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_simple_runner/providers/queue_provider.h"
#include "pkg_state_management/extensions/read_context.h"
#include "tessel_desktop/core/io/local_event_bus.h"

#include "ks_platform/logger.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uncaught.h"

#include <QEvent>

namespace korvel
{

const ks::Logger& MyForm::logger()
{
    return ks::Logger::get("MyForm");
}

// Expanding width with a fixed height of zero keeps the form from taking any vertical space.
MyForm::MyForm(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(0);
}

MyForm::~MyForm()
{
    if (!m_initialized)
        return;
    // No exception may leave a destructor, so any failure is reported and swallowed; the bus is
    // touched only while the locator still has it registered.
    try {
        auto& locator = ks::ServiceLocator::instance();
        if (locator.isRegistered<ks::LocalEventBus>())
            locator.get<ks::LocalEventBus>()->disconnect(this, &MyForm::EB_UserLoggedOut);
    } catch (...) {
        ks::reportUncaught(std::current_exception());
    }
}

bool MyForm::event(QEvent* event)
{
    // The base handler runs first so the widget is polished before setup; m_initialized keeps
    // setup to a single run even if Polish arrives again.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish && !m_initialized) {
        m_initialized = true;
        initState();
        didChangeDependencies();
    }
    return handled;
}

void MyForm::initState()
{
    ks::ServiceLocator::instance().get<ks::LocalEventBus>()->UserEventHandling().OnUserLoggedOut(
        this, &MyForm::EB_UserLoggedOut);
}

void MyForm::didChangeDependencies()
{
    // The output file is fixed, and Start enabled, as soon as the runner page shows.
    ks::read<MyFormParametersProvider>(this)->doValidate(this);
}

void MyForm::EB_UserLoggedOut(const ks::UserLoggedOutEvent&)
{
    trace(logger());
    // The form and queue state are cleared before navigating, so the next page starts from empty
    // providers.
    ks::read<MyFormParametersProvider>(this)->clear();
    ks::read<ks::QueueProvider>(this)->clear();
    ks::KSScaffold::clearNotices(this);
    ks::navigateTo(this, "/sample");
}

} // namespace korvel
