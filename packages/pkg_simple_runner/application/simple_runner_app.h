#pragma once

#include "ks_platform_qt/localizations.h"
#include "ks_platform_qt/preference_not_stored.h"

#include <QLocale>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

#include <optional>

namespace ks
{

class BrewService;
class KSDarkModeModel;
class KSLocaleModel;
class KSThemeModel;
class SqlQueryService;
class UserFeedbackOverlay;
enum class KSTheme;
enum class ThemeMode;

// The local tools the root asks; null for the process's own services.
struct SimpleRunnerLocalTools
{
    BrewService* brew = nullptr;
    SqlQueryService* sqlQuery = nullptr;
};

// The application root: the navigator that holds the current route's page (navigatorKey), the
// localisation scope over every page, the theme of the window and the user-feedback overlay. It
// shows "/empty" until it is ready, 1 s after it was first shown (or once the SQL helper has
// started, when the application requires it), and then replaces it by the application's first
// route. It reads the provider tree of the window it is placed in. User-interface thread only.
class SimpleRunnerApp : public QWidget
{
    Q_OBJECT

public:
    using LocalTools = SimpleRunnerLocalTools;

    // `delegates` are the application's; the frame's, the locale package's and the widget kit's
    // follow them. `initialRoute` is the application's first route ("/sample").
    SimpleRunnerApp(QString title,
                    Localizations::Delegates delegates,
                    QString initialRoute,
                    LocalTools tools = {},
                    QWidget* parent = nullptr);
    // Closes the background worker.
    ~SimpleRunnerApp() override;

    const QString& title() const { return m_title; }
    bool isReady() const { return m_ready; }
    QStackedWidget* navigator() const { return m_navigator; }
    Localizations* localizations() const { return m_localizations; }
    UserFeedbackOverlay* feedbackOverlay() const { return m_overlay; }

    // The scope's delegates: the application's, then SimpleRunnerText's, PkgLocaleText's and
    // PkgWidgetsText's.
    Localizations::Delegates delegates() const;
    // en_US while not ready; then the locale model's locale among its supported ones.
    QLocale resolvedLocale() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    void readinessStep();
    void becomeReady();
    void build(const KSDarkModeModel& darkMode, const KSThemeModel& theme);
    void scheduleBrewNotice();
    void showRedNotice(const QString& text, std::chrono::milliseconds duration);
    // Tells the user once per session that a choice holds until the program closes, and why; a
    // failure before the window shows is told when it does.
    void tellChoiceNotStored(const PreferenceNotStored& failure);
    void showChoiceNotStored(const PreferenceNotStored& failure);
    BrewService& brew() const;
    SqlQueryService& sqlQuery() const;
    bool requiresSqlQuery() const;

    QString m_title;
    Localizations::Delegates m_applicationDelegates;
    QString m_initialRoute;
    LocalTools m_tools;
    bool m_ready = false;
    bool m_setUp = false;
    // brew lists outdated packages and its notice waits for the window to show.
    bool m_brewNoticeDue = false;
    bool m_choiceNotStoredTold = false;
    std::optional<PreferenceNotStored> m_choiceNotStoredDue;
    QStackedWidget* m_navigator;
    Localizations* m_localizations;
    UserFeedbackOverlay* m_overlay;
    QPointer<QWidget> m_window;
    std::shared_ptr<KSLocaleModel> m_localeModel;
    std::optional<std::pair<KSTheme, ThemeMode>> m_appliedTheme;
};

} // namespace ks
