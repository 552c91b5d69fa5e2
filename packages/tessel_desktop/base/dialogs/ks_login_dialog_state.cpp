#include "tessel_desktop/base/dialogs/ks_login_dialog_state.h"

#include "tessel_desktop/core/io/local_event_bus.h"
#include "tessel_desktop/core/models/ks_desktop_configuration_model.h"
#include "tessel_desktop/l10n/tessel_text.h"

#include "pkg_core/exceptions/type_error.h"
#include "pkg_core/extensions/string_extension.h"
#include "pkg_core/interfaces/i_application.h"
#include "pkg_core/utils/json_text_check.h"
#include "pkg_core/vo/json_object.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"
#include "pkg_tessel_api/services/authentication_service.h"

#include "ks_platform_qt/run_async.h"

#include "ks_platform/email_validator.h"
#include "ks_platform/encoding.h"
#include "ks_platform/exception.h"
#include "ks_platform/http_exception.h"
#include "ks_platform/logger.h"
#include "ks_platform/secrets.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/uncaught.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cerrno>

namespace ks
{
namespace
{

std::chrono::milliseconds g_requestDelay{1000};

// A text shared by the copies of a pool task, so that one wipe reaches every copy.
using SharedSecret = std::shared_ptr<std::string>;

void wipe(std::string& text)
{
    // Through a volatile pointer, so the stores are not dropped as dead.
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

SharedSecret secretOf(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    auto secret = std::make_shared<std::string>(utf8.constData(), std::size_t(utf8.size()));
    utf8.fill('\0');
    return secret;
}

// A reply that came but could not be used: not JSON, not an object, no result object, a value of
// the wrong kind. `status` names an HTTP status other than 2xx ("HTTP 502 Bad Gateway"), else "".
class UnusableReply : public Exception
{
public:
    UnusableReply(const std::string& message, std::string status)
        : Exception(message)
        , m_status(std::move(status))
    { }
    const std::string& status() const { return m_status; }

private:
    std::string m_status;
};

std::exception_ptr unusable(const std::exception_ptr& error, const HttpResponse& reply)
{
    return std::make_exception_ptr(
        UnusableReply(describeException(error), reply.isSuccess() ? std::string() : "HTTP " + reply.statusText()));
}

BackEndFault faultOf(const HttpException& error)
{
    if (error.kind() == HttpException::Kind::Timeout)
        return BackEndFault::NoAnswerInTime;
    switch (error.reason()) {
    case HttpException::Reason::HostNotFound:
        return BackEndFault::HostNotFound;
    case HttpException::Reason::ConnectionBroken:
        return BackEndFault::ConnectionBroken;
    case HttpException::Reason::CertificateUntrusted:
        return BackEndFault::CertificateNotTrusted;
    case HttpException::Reason::CertificateWrongHost:
        return BackEndFault::CertificateForAnotherHost;
    case HttpException::Reason::CertificateExpired:
        return BackEndFault::CertificateExpired;
    case HttpException::Reason::TlsFailed:
        return BackEndFault::SecureConnectionFailed;
    case HttpException::Reason::Refused:
    case HttpException::Reason::Unreachable:
    case HttpException::Reason::Other:
        break;
    }
    return BackEndFault::NoConnection;
}

using NoticeText = std::function<QString(const TesselText&)>;

// The notice of a failed login or restore: `refusal` when the back-end answered and refused (no
// error), the refused-connection text for a refused connection, else what kept the back-end's
// answer away, or why its reply could not be read.
NoticeText noticeFor(const std::exception_ptr& error, QString (TesselText::*refusal)() const)
{
    if (!error)
        return [refusal](const TesselText& text) { return (text.*refusal)(); };
    try {
        std::rethrow_exception(error);
    } catch (const UnusableReply& e) {
        return [status = QString::fromStdString(e.status())](const TesselText& text) {
            return status.isEmpty() ? text.replyUnreadable() : text.replyUnreadable() + QStringLiteral(": ") + status;
        };
    } catch (const HttpException& e) {
        if (e.kind() == HttpException::Kind::Transport && e.osError() == ECONNREFUSED)
            return [](const TesselText& text) { return text.connectionRefused(); };
        return [fault = faultOf(e)](const TesselText& text) { return text.notReachable(fault); };
    } catch (...) {
        // Nothing was sent: the address could not be worked out.
        return [](const TesselText& text) { return text.notReachable(BackEndFault::NoConnection); };
    }
}

// The reply's body as a JSON object; anything else (not JSON, a list, a text) fails.
JsonObject::Json decodeReply(const HttpResponse& reply)
{
    const std::string text = reply.text();
    checkJsonText(text);
    auto json = JsonObject::Json::parse(text, nullptr, false);
    if (json.is_discarded())
        throw Exception("The reply is no JSON text.");
    if (!json.is_object())
        throw TypeError("The reply is no JSON object.");
    return json;
}

bool isStatusOk(const JsonObject::Json& reply)
{
    const auto status = reply.find("status");
    return status != reply.end() && status->is_string() && status->get<std::string>() == "ok";
}

// What a login reply says, read whole before anything is handed on.
struct LoginReply
{
    bool ok = false;
    std::string customerId;
    std::string customerName;
    std::string sessionId;
    std::string userId;
};

// Fails when the reply cannot be read: not JSON, not an object, no result object, a value of the
// wrong kind.
LoginReply readLoginReply(const HttpResponse& reply)
{
    const JsonObject::Json body = decodeReply(reply);
    if (!isStatusOk(body))
        return {};
    const auto found = body.find("result");
    if (found == body.end() || !found->is_object())
        throw TypeError("The login reply holds no result object.");
    const JsonObject result = JsonObject::fromMap(*found);
    return {true, result.getString("customer"), result.getString("customerName"), result.getString("sessionId"),
            result.getString("user")};
}

// The notice's text in the dialog's current language; once the dialog is gone, the text last read.
KSTextGetter noticeText(const QObject* dialog, NoticeText text)
{
    return [context = QPointer<const QObject>(dialog), text = std::move(text), last = std::make_shared<QString>()] {
        if (context)
            *last = text(*TesselText::of(context));
        return *last;
    };
}

} // namespace

KSLoginDialogState::KSLoginDialogState(QWidget* view, NoticeSink showNotice)
    : QObject(view)
    , m_showNotice(std::move(showNotice))
{ }

KSLoginDialogState::~KSLoginDialogState()
{
    m_stop.requestStop();
    wipePassword();
}

const Logger& KSLoginDialogState::logger()
{
    return Logger::get("KSLoginDialog");
}

std::chrono::milliseconds KSLoginDialogState::requestDelay()
{
    return g_requestDelay;
}

std::chrono::milliseconds KSLoginDialogState::setRequestDelay(std::chrono::milliseconds delay)
{
    return std::exchange(g_requestDelay, delay);
}

bool KSLoginDialogState::canRestore() const
{
    const std::string email = this->email().toStdString();
    return !isBlank(userName().toStdString()) && !isBlank(email) && isValidEmailAddress(email);
}

void KSLoginDialogState::setUserName(const QString& value)
{
    m_userName = value;
    emit changed();
}

void KSLoginDialogState::setPassword(const QString& value)
{
    wipePassword();
    m_password = value;
}

void KSLoginDialogState::setEmail(const QString& value)
{
    m_email = value;
    // The restore button follows the address as it is typed.
    emit changed();
}

void KSLoginDialogState::setBusy(bool busy)
{
    m_busy = busy;
    emit changed();
}

void KSLoginDialogState::wipePassword()
{
    if (!m_password)
        return;
    m_password->fill(QChar(u'\0'));
    m_password.reset();
}

void KSLoginDialogState::ON_Login(std::shared_ptr<KSDesktopConfigurationModel> model)
{
    trace(logger());
    // Enter in a field still reaches a busy dialog; one request at a time.
    if (m_pending)
        return;
    m_pending = true;
    setBusy(true);
    afterRequestDelay([this, model = std::move(model)] { sendLogin(model); });
}

void KSLoginDialogState::sendLogin(const std::shared_ptr<KSDesktopConfigurationModel>& model)
{
    std::string restUrl;
    try {
        // The pool thread has no service locator: the address is read here.
        restUrl = ServiceLocator::instance().get<IConfiguration>()->restUrl();
    } catch (...) {
        DA_LoginError(std::current_exception());
        DA_LoginComplete();
        return;
    }
    const SharedSecret user = secretOf(userName());
    const SharedSecret password = secretOf(m_password.value_or(QString()));
    // Until the reply has been handled, the password is a secret of the process in every form in
    // which it travels: a failure text or a reply that echoes the request path shows none of them.
    std::string segment = AuthenticationService::encodeSegment(*password);
    auto passwordSecret = std::make_shared<const Secrets::Hold>(
        std::vector<std::string>{*password, encodeUriComponent(*password), segment, encodePathSegment(segment)},
        "[password]");
    wipe(segment);
    runAsync(
        this,
        [restUrl, user, password, stop = m_stop.token()] {
            struct Wipe
            {
                std::string& text;
                ~Wipe() { wipe(text); }
            } wipeAfterwards{*password};
            return AuthenticationService::doLogin(restUrl, *user, *password, stop);
        },
        [this, model, passwordSecret](AsyncResult<HttpResponse> result) {
            if (result.hasError()) {
                DA_LoginError(result.error());
            } else {
                try {
                    DA_LoginResponse(model, result.value());
                } catch (...) {
                    DA_OwnFault(std::current_exception(), &TesselText::loginNotCompleted);
                }
            }
            DA_LoginComplete();
        });
}

void KSLoginDialogState::DA_LoginResponse(const std::shared_ptr<KSDesktopConfigurationModel>& model,
                                          const HttpResponse& reply)
{
    trace(logger());
    // Every value is read before anything is handed on: a reply that cannot be read, or a value of
    // the wrong kind, fails the login with the user model untouched.
    LoginReply answer;
    try {
        answer = readLoginReply(reply);
    } catch (...) {
        DA_LoginError(unusable(std::current_exception(), reply));
        return;
    }
    if (!answer.ok) {
        DA_LoginError(nullptr);
        return;
    }

    // The platform's autofill would be told here to end and save the credentials; Qt widgets have
    // no autofill service, so there is nothing to end.

    ServiceLocator& locator = ServiceLocator::instance();
    locator.get<IApplication>()->doAuthenticate(answer.customerId, answer.customerName, answer.sessionId, answer.userId,
                                                userName().toStdString());
    locator.get<LocalEventBus>()->UserEventHandling().FireUserLoggedIn();
    if (model)
        model->loadConfig(QString::fromStdString(answer.customerName));

    // The session id now lives in the user model alone; the password is needed no more.
    wipePassword();
    emit passwordWiped();
}

void KSLoginDialogState::DA_LoginError(std::exception_ptr error)
{
    // The error's own text for the trace. Error texts of this flow carry no address and no password.
    if (error)
        trace(logger(), describeException(error));
    else
        trace(logger());
    m_showNotice(noticeText(this, noticeFor(error, &TesselText::invalidCredentials)));
}

void KSLoginDialogState::DA_OwnFault(std::exception_ptr error, QString (TesselText::*notice)() const)
{
    // The back-end's reply was good: what failed is the program's own, so the fault goes where the
    // program's faults go, first, and no notice blames the back-end or the credentials. The user
    // still learns that the login or restore did not go through, and may try again.
    reportUncaught(error);
    m_showNotice(noticeText(this, [notice](const TesselText& text) { return (text.*notice)(); }));
}

void KSLoginDialogState::DA_LoginComplete()
{
    trace(logger());
    m_pending = false;
    setBusy(false);
}

void KSLoginDialogState::afterRequestDelay(std::function<void()> send)
{
    // One request is pending at a time, so one wait at a time.
    m_requestWait = m_timers(g_requestDelay, guarded([this, send = std::move(send)] {
                                 m_requestWait.reset();
                                 send();
                             }));
}

void KSLoginDialogState::ON_PasswordForgottenClick()
{
    trace(logger());
    m_busy = false;
    m_passwordForgotten = true;
    emit changed();
}

void KSLoginDialogState::ON_RestorePasswordCancelClick()
{
    trace(logger());
    m_busy = false;
    m_email = QString();
    m_passwordForgotten = false;
    emit changed();
}

void KSLoginDialogState::ON_RestorePasswordClick()
{
    trace(logger());
    if (m_pending)
        return;
    m_pending = true;
    setBusy(true);
    afterRequestDelay([this] { sendRestore(); });
}

void KSLoginDialogState::sendRestore()
{
    std::string restUrl;
    std::string locale;
    try {
        ServiceLocator& locator = ServiceLocator::instance();
        restUrl = locator.get<IConfiguration>()->restUrl();
        locale = locator.get<KSLocaleModel>()->locale().toStdString();
    } catch (...) {
        DA_RestorePassword_Error(std::current_exception());
        return;
    }
    runAsync(
        this,
        [restUrl, user = userName().toStdString(), email = email().toStdString(), locale, stop = m_stop.token()] {
            return AuthenticationService::doResetPassword(restUrl, user, email, locale, stop);
        },
        [this](AsyncResult<HttpResponse> result) {
            if (result.hasError()) {
                DA_RestorePassword_Error(result.error());
                return;
            }
            try {
                DA_RestorePassword_Result(result.value());
            } catch (...) {
                const std::exception_ptr fault = std::current_exception();
                m_pending = false;
                setBusy(false);
                DA_OwnFault(fault, &TesselText::restoreNotCompleted);
            }
        });
}

void KSLoginDialogState::DA_RestorePassword_Result(const HttpResponse& reply)
{
    trace(logger());
    bool ok = false;
    try {
        ok = isStatusOk(decodeReply(reply));
    } catch (...) {
        DA_RestorePassword_Error(unusable(std::current_exception(), reply));
        return;
    }
    if (!ok) {
        DA_RestorePassword_Error(nullptr);
        return;
    }
    const QString message = TesselText::of(this)->newPasswordEmailed(email());
    ServiceLocator::instance().get<LocalEventBus>()->ErrorEventHandling().FireInfo(message.toStdString());
    m_pending = false;
    m_busy = false;
    m_passwordForgotten = false;
    m_email = QString();
    emit changed();
}

void KSLoginDialogState::DA_RestorePassword_Error(std::exception_ptr error)
{
    if (error)
        trace(logger(), describeException(error));
    else
        trace(logger());
    m_pending = false;
    setBusy(false);
    m_showNotice(noticeText(this, noticeFor(error, &TesselText::invalidRestoreCredentials)));
}

} // namespace ks
