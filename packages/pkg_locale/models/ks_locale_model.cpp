/*
 * Keeps the current locale in the process-wide default held by LocaleServices, limited to nl_NL or
 * en_US with nl_NL as the fallback. Start-up runs in two steps: initLocale reads the system locale
 * and posts finishInitLocale to the event loop. That step calls ON_LocaleFound to choose among the
 * stored cookie, the system locale and Dutch, then makes sure a default is set and notifies.
 * setLocale writes the default, notifies at once, and notifies again from a microtask that a
 * QPointer guards.
 */
#include "pkg_locale/models/ks_locale_model.h"

#include "pkg_core/interfaces/i_application.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_state_management/ks_provider.h"

#include "ks_platform/logger.h"
#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"
#include "ks_platform_qt/locale_services.h"

#include <QPointer>
#include <QTimer>

namespace ks
{
namespace
{

const QString kDutch = QStringLiteral("nl_NL");

const Logger& logger()
{
    static const Logger& instance = Logger::get("KSLocaleModel");
    return instance;
}

} // namespace

KSLocaleModel::KSLocaleModel(QObject* parent)
    : KSChangeNotifier(parent)
{ }

void KSLocaleModel::initLocale()
{
    logger().info("initlocale");
    std::optional<QString> systemLocale;
    std::exception_ptr failure;
    try {
        systemLocale = LocaleServices::findSystemLocale();
    } catch (...) {
        // The failure is kept, not thrown, so that the next turn reports it with the rest of the
        // decision.
        failure = std::current_exception();
    }
    // Not a microtask: those run after any event sent while the window is still being built, and
    // the application object is found only through the navigator that the root builds.
    QTimer::singleShot(0, this, guarded([this, systemLocale, failure] { finishInitLocale(systemLocale, failure); }));
}

void KSLocaleModel::finishInitLocale(const std::optional<QString>& systemLocale, std::exception_ptr failure)
{
    try {
        // Rethrowing lets one handler log both a start-up failure and any failure in
        // ON_LocaleFound.
        if (failure)
            std::rethrow_exception(failure);
        ON_LocaleFound(*systemLocale);
    } catch (...) {
        logger().info(describeException(std::current_exception()));
    }
    // Whatever went wrong, the locale is decided from here on.
    if (!LocaleServices::defaultLocale())
        LocaleServices::setDefaultLocale(kDutch);
    // Ends the decision with one notification, even when setLocale already notified.
    notifyListeners();
}

void KSLocaleModel::ON_LocaleFound(const QString& systemLocale)
{
    trace(logger());
    // Without an application above the navigator, the cookie is never read and locale() still
    // reads the system locale.
    const auto application = KSProvider<IApplication>::maybeOf(navigatorKey.data());
    if (application) {
        std::string cookie;
        std::exception_ptr failure;
        try {
            cookie = application->getCookie(cookieName);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            logger().severe("NO COOKIE", failure);
            // While no default is set, locale() is the system locale, so an en_US system stores
            // en_US here.
            setLocale(locale());
        } else if (!cookie.empty()) {
            setLocale(QString::fromStdString(cookie));
        } else {
            setLocale(normalizedLocale(systemLocale));
        }
    }
    // Without an application and with a supported system locale, nothing is set here;
    // finishInitLocale then sets the still-unset default to nl_NL, while the log line below shows
    // the system locale.
    if (!isSupported(locale()))
        setLocale(kDutch);
    logger().info("Locale:  " + locale().toStdString());
}

QString KSLocaleModel::locale() const
{
    return LocaleServices::currentLocale();
}

void KSLocaleModel::setLocale(const QString& value)
{
    const QString locale = isSupported(value) ? value : kDutch;
    // Compared with the stored default, not locale(): while it is unset, setting the system's own
    // locale still stores it and notifies.
    if (LocaleServices::defaultLocale() == locale)
        return;
    LocaleServices::setDefaultLocale(locale);
    // The QPointer makes the microtask skip a model destroyed before the microtask runs.
    intlHelper([self = QPointer<KSLocaleModel>(this)] {
        if (self)
            self->notifyListeners();
    });
    notifyListeners();
}

QString KSLocaleModel::language() const
{
    // A locale with no "_" comes back whole from both language() and country().
    return locale().section(u'_', 0, 0);
}

QString KSLocaleModel::country() const
{
    // The last field, so "zh_Hans_CN" gives "CN".
    return locale().section(u'_', -1, -1);
}

QLocale KSLocaleModel::localeObject() const
{
    // Rebuilt from the first and last fields, so a middle part such as "Hans" is dropped.
    return KSLocaleInfo(language() + u'_' + country()).toLocale();
}

const std::vector<KSLocaleInfo>& KSLocaleModel::locales()
{
    static const std::vector<KSLocaleInfo> supported{KSLocaleInfo(kDutch), KSLocaleInfo(QStringLiteral("en_US"))};
    return supported;
}

QList<QLocale> KSLocaleModel::supportedLocales()
{
    QList<QLocale> result;
    for (const KSLocaleInfo& info : locales())
        result.append(info.toLocale());
    return result;
}

QString KSLocaleModel::normalizedLocale(const QString& locale)
{
    // "en_US" and "" come back unchanged; "en_USX" becomes "en_SX".
    if (locale.size() < 6)
        return locale;
    return locale.left(2) + u'_' + locale.right(2);
}

bool KSLocaleModel::isSupported(const QString& locale)
{
    for (const KSLocaleInfo& info : locales())
        if (info.locale() == locale)
            return true;
    return false;
}

void KSLocaleModel::intlHelper(std::function<void()> done)
{
    // Only posts `done`; setLocale notifies after this call, so `done` runs after that
    // notification.
    Microtasks::post(std::move(done));
}

} // namespace ks
