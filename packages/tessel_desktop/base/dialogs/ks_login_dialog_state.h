#pragma once

#include "pkg_core/mixins/ks_tracer_mixin.h"
#include "pkg_rate_limit/timer_factory.h"
#include "pkg_widgets/common/ks_text_getter.h"

#include "ks_platform/http_response.h"
#include "ks_platform/stop_token.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace ks
{

class KSDesktopConfigurationModel;
class Logger;
class TesselText;

// What the login dialog holds and does: the typed user name, password and e-mail address, the busy
// flag and which of the two views is shown, and the login and password-restore requests. The view
// that owns it (its parent) shows what it holds, refreshes on changed(), and hands it the way to
// show a notice. Replies arrive on the user-interface thread and only while the state lives.
//
// The password lives here alone: it is never logged, never part of an error text, and wiped once a
// login has succeeded and when the state goes.
class KSLoginDialogState : public QObject, public KSTracerMixin
{
    Q_OBJECT

public:
    // Shows a red failure notice with the text that `text` returns.
    using NoticeSink = std::function<void(KSTextGetter text)>;

    // `view` is the dialog: the state is its child and finds the texts, the locale and the models
    // above it. `showNotice` shows failure notices.
    KSLoginDialogState(QWidget* view, NoticeSink showNotice);
    ~KSLoginDialogState() override;

    // The wait between a click and its request, 1 s. Tests shorten it; returns the previous one.
    static std::chrono::milliseconds requestDelay();
    static std::chrono::milliseconds setRequestDelay(std::chrono::milliseconds delay);
    // The clock of that wait, for tests.
    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }

    // The texts as typed; the empty text while never edited.
    QString userName() const { return m_userName.value_or(QString()); }
    QString email() const { return m_email.value_or(QString()); }
    bool hasPassword() const { return m_password.has_value() && !m_password->isEmpty(); }
    // For the password field when the login view is shown anew.
    QString keptPassword() const { return m_password.value_or(QString()); }

    // A request is on its way (or about to be sent): the dialog frame shows its busy state.
    bool busy() const { return m_busy; }
    // The restore view is shown instead of the login view.
    bool passwordForgotten() const { return m_passwordForgotten; }
    // The restore button takes clicks: the user name is not blank and the e-mail address is a
    // valid one.
    bool canRestore() const;

    // The fields' onChanged.
    void setUserName(const QString& value);
    void setPassword(const QString& value);
    void setEmail(const QString& value);

    // The login button and Enter in the login view: busy, then after the delay the login request.
    // The configuration of the user's customer is loaded into `model` on success.
    void ON_Login(std::shared_ptr<KSDesktopConfigurationModel> model);
    // "Forgot password?": the restore view, with the typed texts kept.
    void ON_PasswordForgottenClick();
    // The restore button and Enter in the restore view: busy, then after the delay the request.
    void ON_RestorePasswordClick();
    // Cancel in the restore view: back to the login view, the e-mail address emptied.
    void ON_RestorePasswordCancelClick();

signals:
    // Something that the view shows has changed.
    void changed();
    // A login has succeeded and the password is wiped: the view empties its password field.
    void passwordWiped();

private:
    static const Logger& logger();

    void sendLogin(const std::shared_ptr<KSDesktopConfigurationModel>& model);
    void sendRestore();

    void DA_LoginResponse(const std::shared_ptr<KSDesktopConfigurationModel>& model, const HttpResponse& reply);
    void DA_LoginError(std::exception_ptr error);
    // A good reply whose handling failed in the program's own code: reported as such, and told to
    // the user with `notice`.
    void DA_OwnFault(std::exception_ptr error, QString (TesselText::*notice)() const);
    void DA_LoginComplete();
    void DA_RestorePassword_Result(const HttpResponse& reply);
    void DA_RestorePassword_Error(std::exception_ptr error);

    // Forgets the password, overwriting the text first.
    void wipePassword();
    void setBusy(bool busy);
    // Calls `send` once the request delay is over, unless the state has ended by then.
    void afterRequestDelay(std::function<void()> send);

    NoticeSink m_showNotice;
    TimerFactory m_timers = qtTimerFactory();
    std::unique_ptr<TimerHandle> m_requestWait;

    std::optional<QString> m_userName;
    std::optional<QString> m_password;
    std::optional<QString> m_email;
    bool m_busy = false;
    bool m_passwordForgotten = false;

    // A login or restore request is under way, from the click to its outcome. Busy may be cleared
    // before (a switch of views), but no second request starts meanwhile.
    bool m_pending = false;
    // Stops a request in flight when the dialog goes, so its pool thread does not wait for a reply
    // nobody reads.
    StopSource m_stop;
};

} // namespace ks
