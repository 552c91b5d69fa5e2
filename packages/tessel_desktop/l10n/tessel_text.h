#pragma once

#include <QString>

#include <memory>

class QLocale;
class QObject;

namespace ks
{

class LocalizationsDelegate;

// Why a login or restore request never got the back-end's answer, as the notice tells the user.
enum class BackEndFault
{
    HostNotFound,
    NoConnection,
    ConnectionBroken,
    NoAnswerInTime,
    CertificateNotTrusted,
    CertificateForAnotherHost,
    CertificateExpired,
    SecureConnectionFailed,
};

// The texts of the session user interface (login dialog and its notices), one subclass per
// language. The objects hold no state.
class TesselText
{
public:
    virtual ~TesselText() = default;

    // The texts of the nearest localisation scope above `context`; fails when it holds none.
    static std::shared_ptr<const TesselText> of(const QObject* context);
    // The same, or the English texts while `context` lies in no scope (a view not placed yet).
    static std::shared_ptr<const TesselText> ofOrEnglish(const QObject* context);

    // The one delegate of these texts: English ("en") and Dutch ("nl"), whatever the country.
    static std::shared_ptr<const LocalizationsDelegate> delegate();

    virtual QString login() const = 0;
    virtual QString username() const = 0;
    virtual QString password() const = 0;
    virtual QString forgotPassword() const = 0;
    virtual QString restorePassword() const = 0;
    virtual QString restore() const = 0;
    virtual QString cancel() const = 0;
    virtual QString email() const = 0;
    virtual QString invalidCredentials() const = 0;
    virtual QString invalidRestoreCredentials() const = 0;
    virtual QString connectionRefused() const = 0;
    // "Back-end not reachable: " and the fault in a few words.
    virtual QString notReachable(BackEndFault fault) const = 0;
    // The back-end answered, but with nothing the client can read (an error page, say).
    virtual QString replyUnreadable() const = 0;
    // The back-end accepted the login (or the restore), but the program failed to finish it: an
    // error of its own, which goes to the error report.
    virtual QString loginNotCompleted() const = 0;
    virtual QString restoreNotCompleted() const = 0;
    // The notice that a new password went to `email`.
    virtual QString newPasswordEmailed(const QString& email) const = 0;
    virtual QString length() const = 0;
    virtual QString remove() const = 0;
    // For screen readers: what the restore view's Cancel does.
    virtual QString cancelDescription() const = 0;
    // For screen readers: the footer's network icon, whose tooltip names the back-end's addresses.
    virtual QString networkConfiguration() const = 0;
};

// A new text object for the locale's language; fails with the unsupported-locale message for a
// language other than English or Dutch.
std::shared_ptr<const TesselText> lookupTesselText(const QLocale& locale);

} // namespace ks
