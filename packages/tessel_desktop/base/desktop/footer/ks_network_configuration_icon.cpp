#include "tessel_desktop/base/desktop/footer/ks_network_configuration_icon.h"

#include "tessel_desktop/core/io/local_event_bus.h"
#include "tessel_desktop/core/models/ks_user_model.h"
#include "tessel_desktop/l10n/tessel_text.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_accessible.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_state_management/ks_provider.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_widgets/common/ks_tooltip.h"

#include "ks_platform/logger.h"
#include "ks_platform/microtasks.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uncaught.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>

namespace ks
{
namespace
{

const Logger& logger()
{
    return Logger::get("KSNetworkConfigurationIcon");
}

} // namespace

KSNetworkConfigurationIcon::KSNetworkConfigurationIcon(QWidget* parent)
    : QWidget(parent)
{
    m_icon = new KSIcon(KSIcons::services, QColor::fromRgba(kColor), kSize);
    // A picture to screen readers, named for what it tells, the addresses being its description
    // (named before the tooltip would name it after them).
    KSAccessible::attach(m_icon, {.role = QAccessible::Graphic});
    nameForScreenReaders();
    // The addresses show nowhere else: Tab reaches the icon, which shows them while it has the focus.
    m_icon->setFocusPolicy(Qt::TabFocus);
    KSFocusMark::attach(m_icon, [this] {
        return KSFocusMark::Shape{.color = toColor(Theme::of(this).colorScheme.onSurface), .radius = 4};
    });
    auto* tooltip = new KSTooltip(&KSNetworkConfigurationIcon::message, m_icon);
    tooltip->setShownOnFocus(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tooltip);

    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &KSNetworkConfigurationIcon::ON_LongPress);
}

KSNetworkConfigurationIcon::~KSNetworkConfigurationIcon()
{
    try {
        stopListening();
        auto& locator = ServiceLocator::instance();
        if (locator.isRegistered<LocalEventBus>()) {
            const auto bus = locator.get<LocalEventBus>();
            bus->disconnect(this, &KSNetworkConfigurationIcon::EB_UserLoggedIn);
            bus->disconnect(this, &KSNetworkConfigurationIcon::EB_UserLoggedOut);
            bus->disconnect(this, &KSNetworkConfigurationIcon::EB_MailQueue);
        }
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

QString KSNetworkConfigurationIcon::message()
{
    const auto configuration = ServiceLocator::instance().get<IConfiguration>();
    QString socketUrl = QString::fromStdString(configuration->socketUrl());
    const qsizetype query = socketUrl.indexOf(QLatin1Char('?'));
    if (query >= 0)
        socketUrl.truncate(query);
    return QStringLiteral("Web-services: ") + QString::fromStdString(configuration->restUrl())
        + QStringLiteral("\nVert.x eventbus: ") + socketUrl;
}

bool KSNetworkConfigurationIcon::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !m_initialized) {
        m_initialized = true;
        initState();
        didChangeDependencies();
        // A provided user model makes the icon depend on it: its changes run the step again, once
        // for all the changes of one step of the event loop.
        if (const auto userModel = KSProvider<KSUserModel>::maybeOf(this)) {
            userModel->ChangeNotifier::addListener(this, [this] {
                if (m_dependenciesPending)
                    return;
                m_dependenciesPending = true;
                Microtasks::post([self = QPointer<KSNetworkConfigurationIcon>(this)] {
                    if (!self)
                        return;
                    self->m_dependenciesPending = false;
                    self->didChangeDependencies();
                });
            });
        }
    }
    // Named from the start, in English until placed in a scope, then in the scope's language: a
    // footer built after a switch of language hears of no change of it.
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); },
        [this] { nameForScreenReaders(); });
}

void KSNetworkConfigurationIcon::nameForScreenReaders()
{
    if (!m_icon)
        return;
    m_icon->setAccessibleName(TesselText::ofOrEnglish(this)->networkConfiguration());
    // The addresses are read where the tooltip reads them, when there are any to read.
    const bool configured = ServiceLocator::instance().isRegistered<IConfiguration>();
    m_icon->setAccessibleDescription(configured ? message() : QString());
}

void KSNetworkConfigurationIcon::initState()
{
    auto& users = ServiceLocator::instance().get<LocalEventBus>()->UserEventHandling();
    users.OnUserLoggedIn(this, &KSNetworkConfigurationIcon::EB_UserLoggedIn);
    users.OnUserLoggedOut(this, &KSNetworkConfigurationIcon::EB_UserLoggedOut);
}

void KSNetworkConfigurationIcon::didChangeDependencies()
{
    const auto userModel = KSProvider<KSUserModel>::maybeOf(this);
    if (userModel && userModel->isNotEmpty())
        startListening();
}

void KSNetworkConfigurationIcon::EB_UserLoggedIn(const UserLoggedInEvent&)
{
    trace(logger());
    startListening();
}

void KSNetworkConfigurationIcon::EB_UserLoggedOut(const UserLoggedOutEvent&)
{
    trace(logger());
    stopListening();
}

void KSNetworkConfigurationIcon::EB_MailQueue(const MailQueueEvent&)
{
    // Nothing publishes mail-queue events in this application; the icon has nothing to show.
}

void KSNetworkConfigurationIcon::startListening()
{
    trace(logger());
    ServiceLocator::instance().get<LocalEventBus>()->MailQueueEventHandling().OnMailQueue(
        this, &KSNetworkConfigurationIcon::EB_MailQueue);
}

void KSNetworkConfigurationIcon::stopListening()
{
    trace(logger());
    auto& locator = ServiceLocator::instance();
    if (locator.isRegistered<LocalEventBus>())
        locator.get<LocalEventBus>()->disconnect(this, &KSNetworkConfigurationIcon::EB_MailQueue);
}

void KSNetworkConfigurationIcon::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_longPress.start();
    QWidget::mousePressEvent(event);
}

void KSNetworkConfigurationIcon::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPress.stop();
    QWidget::mouseReleaseEvent(event);
}

void KSNetworkConfigurationIcon::ON_LongPress()
{
    trace(logger());
}

} // namespace ks
