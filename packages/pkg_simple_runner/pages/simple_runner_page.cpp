/*
 * Builds the runner page lazily. The constructor stores the title, form builder and form reader,
 * creates the controller and sets up an empty layout. The view is made only on the first polish
 * event, once the page is in its widget tree.
 */
#include "pkg_simple_runner/pages/simple_runner_page.h"

#include "pkg_simple_runner/models/simple_runner_page_model.h"
#include "pkg_simple_runner/pages/simple_runner_page_controller.h"
#include "pkg_simple_runner/pages/simple_runner_page_view.h"

#include "pkg_state_management/ks_provider.h"

#include <QEvent>
#include <QVBoxLayout>

namespace ks
{

SimpleRunnerPage::SimpleRunnerPage(QString title,
                                   RouteMap::Builder form,
                                   FormParametersReader readForm,
                                   QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_form(std::move(form))
    , m_readForm(std::move(readForm))
    , m_controller(std::make_unique<SimpleRunnerPageController>(*this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

SimpleRunnerPage::~SimpleRunnerPage() = default;

bool SimpleRunnerPage::event(QEvent* event)
{
    // After the base: the widget counts as polished then, so consumers made here start at once.
    const bool handled = QWidget::event(event);
    // m_view is set below, so later polish events do nothing. The controller subscribes first, and
    // then the model is provided on this widget so that the view made next can read it from the
    // tree.
    if (event->type() == QEvent::Polish && !m_view) {
        m_controller->setUp();
        const auto model = m_controller->model();
        KSProvider<SimpleRunnerPageModel>([model](QObject*) { return model; }, false).attachTo(this);
        m_view = new SimpleRunnerPageView(*m_controller, this);
        layout()->addWidget(m_view);
    }
    return handled;
}

} // namespace ks
