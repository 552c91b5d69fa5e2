#include "pkg_simple_runner/application/simple_runner_app.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/navigation/navigate_to.h"
#include "pkg_simple_runner/vo/simple_runner_timings.h"
#include "pkg_simple_runner/widgets/user_feedback_overlay.h"
#include "pkg_simple_runner/widgets/worker_runner_controller.h"

#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/navigation/notice_host.h"
#include "pkg_dark_mode/l10n/pkg_dark_mode_text.h"
#include "pkg_dark_mode/models/ks_dark_mode_model.h"
#include "pkg_local_services/enums/local_service.h"
#include "pkg_local_services/services/brew_service.h"
#include "pkg_local_services/services/sql_query_service.h"
#include "pkg_locale/l10n/pkg_locale_text.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_state_management/ks_consumer.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_themes/services/theme_applier.h"
#include "pkg_widgets/behaviors/ks_custom_scroll_behavior.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_widgets/common/ks_text.h"

#include "ks_platform/uncaught.h"
#include "ks_platform_qt/preference_store.h"
#include "ks_platform_qt/qt_translations.h"

#include <QEvent>
#include <QFuture>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ks
{
namespace
{

constexpr QRgb kRed = 0xFFDC3545;

// The toolkit's application view: the navigator with the pages, under the localisation scope.
// It shows the window's notices, so the pages and the root find them above them.
class AppView : public QWidget, public NoticeHost
{
public:
    explicit AppView(QWidget* parent = nullptr)
        : QWidget(parent)
    { }

    void clearNotices() override { KSNoticeArea::of(this).clearNotices(); }
    void showNotice(const QString& text, std::chrono::milliseconds duration, std::optional<QColor> background) override
    {
        KSNoticeArea::of(this).showNotice(text, background, duration);
    }
};

// The notice of a choice that was not stored: its text follows the window's language, read in the
// scope of `context` (the notice itself stands above the scope, in the window).
class ChoiceNotStoredNotice : public KSText
{
public:
    ChoiceNotStoredNotice(const PreferenceNotStored& failure, QWidget* context)
        : KSText(QString())
        , m_failure(failure)
        , m_context(context)
    {
        retranslate();
    }

protected:
    bool event(QEvent* event) override
    {
        return refreshAfter(
            event, KSRefreshOn::language, [&] { return KSText::event(event); }, [this] { retranslate(); });
    }

private:
    void retranslate()
    {
        if (!m_context)
            return;
        const auto texts = SimpleRunnerText::ofOrEnglish(m_context);
        setText(texts->choiceNotStored(m_failure.file(), texts->preferenceFailure(m_failure)));
    }

    PreferenceNotStored m_failure;
    QPointer<QWidget> m_context;
};

} // namespace

SimpleRunnerApp::SimpleRunnerApp(
    QString title, Localizations::Delegates delegates, QString initialRoute, LocalTools tools, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_applicationDelegates(std::move(delegates))
    , m_initialRoute(std::move(initialRoute))
    , m_tools(tools)
{
    auto* view = new AppView;
    auto* viewLayout = new QVBoxLayout(view);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new QStackedWidget(view);
    viewLayout->addWidget(m_navigator);
    KSScrollBehavior::set(view, std::make_shared<KSCustomScrollBehavior>());
    // Until the root is ready every text class loads in English. The scope lies on the root, so that
    // the feedback overlay around the view reads its texts from it too.
    m_localizations = new Localizations(this, QLocale(QLocale::English, QLocale::UnitedStates), this->delegates());

    m_overlay = new UserFeedbackOverlay(view, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_overlay);

    // Set in the same step as the provider tree's locale model is made: its start-up decision,
    // on the next turn of the event loop, finds the application through the navigator.
    navigatorKey = m_navigator;
}

SimpleRunnerApp::~SimpleRunnerApp()
{
    if (m_window)
        m_window->removeEventFilter(this);
    WorkerRunnerController::closeBackgroundWorker();
    // Qt's texts go back to the language the root started in.
    if (m_localizations->locale() != QLocale(QLocale::English, QLocale::UnitedStates))
        QtTranslations::use(QLocale(QLocale::English, QLocale::UnitedStates));
}

Localizations::Delegates SimpleRunnerApp::delegates() const
{
    Localizations::Delegates all = m_applicationDelegates;
    all.push_back(SimpleRunnerText::delegate());
    all.push_back(PkgLocaleText::delegate());
    all.push_back(PkgWidgetsText::delegate());
    all.push_back(PkgDarkModeText::delegate());
    return all;
}

QLocale SimpleRunnerApp::resolvedLocale() const
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (!m_ready || !m_localeModel)
        return english;
    const QLocale wanted = m_localeModel->localeObject();
    const QList<QLocale> supported = KSLocaleModel::supportedLocales();
    for (const QLocale& locale : supported) {
        if (locale.language() == wanted.language() && locale.territory() == wanted.territory())
            return locale;
    }
    for (const QLocale& locale : supported) {
        if (locale.language() == wanted.language())
            return locale;
    }
    return supported.isEmpty() ? english : supported.first();
}

bool SimpleRunnerApp::event(QEvent* event)
{
    // After the base: the widget counts as polished then, so consumers made here start at once.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish && !m_setUp) {
        m_setUp = true;
        setUp();
    }
    return handled;
}

void SimpleRunnerApp::setUp()
{
    m_window = window();
    m_window->installEventFilter(this);
    PreferenceStore::setUnsavedSink([self = QPointer<SimpleRunnerApp>(this)](const PreferenceNotStored& failure) {
        if (self)
            self->tellChoiceNotStored(failure);
    });
    QTimer::singleShot(0, this, guarded([this] { readinessStep(); }));

    // The first build: theme, locale and the start page.
    m_localeModel = read<KSLocaleModel>(this);
    new KSConsumer<KSDarkModeModel, KSThemeModel, KSLocaleModel>(
        this, [this](QObject*, const auto& darkMode, const auto& theme, const auto&) { build(*darkMode, *theme); });
    navigateTo(this, m_ready ? m_initialRoute : QStringLiteral("/empty"));

    // A synchronous run of brew, before anything else happens on this thread.
    BrewService& brewService = brew();
    m_brewNoticeDue = brewService.isPresent() && brewService.hasOutdatedFormulae();
    // The root may be set up before its window shows (while the back-end is asked for its API
    // level): the notice's delay counts from the moment the user can see the window.
    if (m_window->isVisible())
        scheduleBrewNotice();
}

void SimpleRunnerApp::scheduleBrewNotice()
{
    if (!m_brewNoticeDue)
        return;
    m_brewNoticeDue = false;
    QTimer::singleShot(
        SimpleRunnerTimings::current().brewNoticeDelay, this, guarded([this] {
            showRedNotice(
                SimpleRunnerText::of(navigatorKey ? static_cast<QObject*>(navigatorKey) : this)->brewOutdated(),
                SimpleRunnerTimings::current().brewNotice);
        }));
}

void SimpleRunnerApp::build(const KSDarkModeModel& darkMode, const KSThemeModel& theme)
{
    const std::pair<KSTheme, ThemeMode> wanted{theme.theme(), darkMode.mode()};
    if (m_appliedTheme != wanted) {
        m_appliedTheme = wanted;
        ThemeApplier::apply(theme, darkMode.mode());
        m_overlay->setLightColors(UserFeedbackOverlay::Colors::fromColorScheme(theme.light().colorScheme));
        m_overlay->setDarkColors(UserFeedbackOverlay::Colors::dark());
        m_overlay->setDarkMode(darkMode.mode() == ThemeMode::dark);
    }
    const QLocale locale = resolvedLocale();
    if (locale != m_localizations->locale()) {
        // Qt's catalogue before the scope's change, so the views that re-read their texts then find
        // both in the new language.
        QtTranslations::use(locale);
        m_localizations->setLocale(locale);
    }
}

bool SimpleRunnerApp::requiresSqlQuery() const
{
    const auto services = KSProvider<std::vector<LocalService>>::maybeOf(navigatorKey);
    return services && std::find(services->begin(), services->end(), LocalService::sqlQuery) != services->end();
}

void SimpleRunnerApp::readinessStep()
{
    if (!requiresSqlQuery()) {
        QTimer::singleShot(SimpleRunnerTimings::current().ready, this, guarded([this] { becomeReady(); }));
        return;
    }
    m_ready = false;
    QFuture<qint64> started;
    try {
        started = sqlQuery().start();
    } catch (...) {
        // The helper cannot be run at all: the window stays on its start page.
        reportUncaught(std::current_exception());
        return;
    }
    started
        .then(this,
              [this](qint64 processId) {
                  m_ready = processId > 0;
                  if (auto darkMode = KSProvider<KSDarkModeModel>::maybeOf(this))
                      build(*darkMode, *read<KSThemeModel>(this));
                  if (processId < 0) {
                      QTimer::singleShot(
                          SimpleRunnerTimings::current().sqlNoticeDelay, this, guarded([this] {
                              showRedNotice(
                                  SimpleRunnerText::of(navigatorKey ? static_cast<QObject*>(navigatorKey) : this)
                                      ->sqlServiceAddressInUse(),
                                  SimpleRunnerTimings::current().sqlNotice);
                          }));
                  } else {
                      navigateTo(this, m_initialRoute);
                  }
              })
        .onFailed(this, [](const std::exception& error) { reportUncaught(std::make_exception_ptr(error)); });
}

void SimpleRunnerApp::becomeReady()
{
    m_ready = true;
    build(*read<KSDarkModeModel>(this), *read<KSThemeModel>(this));
    navigateTo(this, m_initialRoute);
}

void SimpleRunnerApp::showRedNotice(const QString& text, std::chrono::milliseconds duration)
{
    NoticeHost* notices = NoticeHost::of(navigatorKey ? static_cast<QObject*>(navigatorKey) : this);
    if (!notices)
        return;
    notices->clearNotices();
    notices->showNotice(text, duration, QColor::fromRgba(kRed));
}

void SimpleRunnerApp::tellChoiceNotStored(const PreferenceNotStored& failure)
{
    // Once: a choice after it fails for the same reason, which the user knows by then.
    if (m_choiceNotStoredTold)
        return;
    m_choiceNotStoredTold = true;
    if (m_window && m_window->isVisible())
        showChoiceNotStored(failure);
    else
        m_choiceNotStoredDue = failure;
}

void SimpleRunnerApp::showChoiceNotStored(const PreferenceNotStored& failure)
{
    // Beside the other notices, not instead of them: it tells of something else.
    KSNoticeArea::of(m_navigator)
        .showNotice(new ChoiceNotStoredNotice(failure, m_navigator), QColor::fromRgba(kRed),
                    SimpleRunnerTimings::current().choiceNotStoredNotice);
}

bool SimpleRunnerApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show) {
        scheduleBrewNotice();
        if (m_choiceNotStoredDue) {
            const PreferenceNotStored failure = *m_choiceNotStoredDue;
            m_choiceNotStoredDue.reset();
            showChoiceNotStored(failure);
        }
    }
    if (watched == m_window && event->type() == QEvent::Close) {
        // A run stops with the close, not once the event loop has wound down: its request in
        // flight is abandoned and no other one starts.
        WorkerRunnerController::stopBackgroundWorker();
        // The close is not held back for the helper's stop.
        if (requiresSqlQuery())
            sqlQuery().stop();
    }
    return QWidget::eventFilter(watched, event);
}

BrewService& SimpleRunnerApp::brew() const
{
    return m_tools.brew ? *m_tools.brew : BrewService::instance();
}

SqlQueryService& SimpleRunnerApp::sqlQuery() const
{
    return m_tools.sqlQuery ? *m_tools.sqlQuery : SqlQueryService::instance();
}

} // namespace ks
