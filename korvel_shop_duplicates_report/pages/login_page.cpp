#include "korvel_shop_duplicates_report/pages/login_page.h"

#include "pkg_application_scaffold/widgets/scaffold/app_bar.h"
#include "pkg_application_scaffold/widgets/scaffold/scaffold.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_simple_runner/widgets/header_widgets.h"
#include "pkg_simple_runner/widgets/positioned_stack.h"
#include "pkg_state_management/ks_provider.h"
#include "tessel_desktop/base/dialogs/ks_login_dialog.h"
#include "tessel_desktop/core/io/local_event_bus.h"
#include "tessel_desktop/core/models/ks_desktop_configuration_model.h"
#include "tessel_desktop/core/models/ks_user_model.h"

#include "ks_platform/logger.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uncaught.h"

#include <QEvent>
#include <QVBoxLayout>

namespace korvel
{

const ks::Logger& LoginPage::logger()
{
    return ks::Logger::get("LoginPage");
}

LoginPage::LoginPage(QString title, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

LoginPage::~LoginPage()
{
    if (!m_initialized)
        return;
    try {
        auto& locator = ks::ServiceLocator::instance();
        if (locator.isRegistered<ks::LocalEventBus>())
            locator.get<ks::LocalEventBus>()->disconnect(this, &LoginPage::EB_UserLoggedIn);
    } catch (...) {
        ks::reportUncaught(std::current_exception());
    }
}

bool LoginPage::event(QEvent* event)
{
    // After the base: by then the page has its place in the navigator and can read the tree.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish && !m_initialized) {
        m_initialized = true;
        initState();
        build();
    }
    return handled;
}

void LoginPage::initState()
{
    ks::ServiceLocator::instance().get<ks::LocalEventBus>()->UserEventHandling().OnUserLoggedIn(
        this, &LoginPage::EB_UserLoggedIn);
}

void LoginPage::build()
{
    // The locator's own user model, offered to everything on the page and never disposed here.
    const auto userModel = ks::ServiceLocator::instance().get<ks::KSUserModel>();
    ks::KSProvider<ks::KSUserModel>([userModel](QObject*) { return userModel; }, false).attachTo(this);

    // Built from the outside in: each view is in the tree, below the localisation scope and the
    // providers, before the views that read them are made. The toolkit's plain scaffold and bar:
    // the header's views stand in the page's own theme, up to the bar's end.
    auto* body = new ks::PositionedStack;
    auto* scaffold = new ks::Scaffold(new ks::AppBar(ks::appBarTitle(m_title), ks::headerWidgets()), body);
    layout()->addWidget(scaffold);

    // One configuration model per page, disposed with it.
    auto* dialogHost = new QWidget(body);
    ks::KSProvider<ks::KSDesktopConfigurationModel>(
        [](QObject*) { return std::make_shared<ks::KSDesktopConfigurationModel>(); }, true)
        .attachTo(dialogHost);
    auto* hostLayout = new QVBoxLayout(dialogHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_dialog = new ks::KSLoginDialog(dialogHost);
    hostLayout->addWidget(m_dialog);
    body->addChild(dialogHost, ks::StackPosition::fill());

    for (const ks::FooterWidget& footer : ks::footerWidgets(this))
        body->addChild(footer.widget, footer.position);
}

void LoginPage::EB_UserLoggedIn(const ks::UserLoggedInEvent&)
{
    trace(logger());
    ks::navigateTo(this, "/runner");
}

} // namespace korvel
