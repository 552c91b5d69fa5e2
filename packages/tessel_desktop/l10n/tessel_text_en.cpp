/*
 * Holds the English texts of the session user interface. Each method returns a fixed string.
 * notReachable joins a fixed prefix with a short phrase for the BackEndFault, and
 * newPasswordEmailed appends the given address.
 */
#include "tessel_desktop/l10n/tessel_text_en.h"

namespace ks
{

QString TesselTextEn::login() const
{
    return QStringLiteral("Login");
}

QString TesselTextEn::username() const
{
    return QStringLiteral("Username");
}

QString TesselTextEn::password() const
{
    return QStringLiteral("Password");
}

QString TesselTextEn::forgotPassword() const
{
    return QStringLiteral("Forgot password?");
}

QString TesselTextEn::restorePassword() const
{
    return QStringLiteral("Restore password");
}

QString TesselTextEn::restore() const
{
    return QStringLiteral("Restore");
}

QString TesselTextEn::cancel() const
{
    return QStringLiteral("Cancel");
}

QString TesselTextEn::email() const
{
    // The same spelling is used in the Dutch texts.
    return QStringLiteral("E-Mail");
}

QString TesselTextEn::invalidCredentials() const
{
    return QStringLiteral("Supply valid credentials...");
}

QString TesselTextEn::invalidRestoreCredentials() const
{
    return QStringLiteral("Supply valid restore credentials...");
}

QString TesselTextEn::connectionRefused() const
{
    return QStringLiteral("Connection refused (server is down?)");
}

QString TesselTextEn::notReachable(BackEndFault fault) const
{
    // Stays empty when no case matches, so the result is then just the prefix.
    QString why;
    // Every BackEndFault has a case and there is no default. A new enumerator without a case gives
    // only "Back-end not reachable: ".
    switch (fault) {
    case BackEndFault::HostNotFound:
        why = QStringLiteral("host not found");
        break;
    case BackEndFault::NoConnection:
        why = QStringLiteral("no connection");
        break;
    case BackEndFault::ConnectionBroken:
        why = QStringLiteral("connection broken");
        break;
    case BackEndFault::NoAnswerInTime:
        why = QStringLiteral("no answer in time");
        break;
    case BackEndFault::CertificateNotTrusted:
        why = QStringLiteral("certificate not trusted");
        break;
    case BackEndFault::CertificateForAnotherHost:
        why = QStringLiteral("certificate for another host");
        break;
    case BackEndFault::CertificateExpired:
        why = QStringLiteral("certificate expired");
        break;
    case BackEndFault::SecureConnectionFailed:
        why = QStringLiteral("secure connection failed");
        break;
    }
    // For example, NoAnswerInTime gives "Back-end not reachable: no answer in time".
    return QStringLiteral("Back-end not reachable: ") + why;
}

QString TesselTextEn::replyUnreadable() const
{
    return QStringLiteral("Back-end reply unreadable");
}

QString TesselTextEn::loginNotCompleted() const
{
    return QStringLiteral("Login not completed: error in the program");
}

QString TesselTextEn::restoreNotCompleted() const
{
    return QStringLiteral("Restore not completed: error in the program");
}

QString TesselTextEn::newPasswordEmailed(const QString& email) const
{
    // The address is appended as given, with no closing punctuation: "A new password is emailed to
    // " followed by the email.
    return QStringLiteral("A new password is emailed to ") + email;
}

QString TesselTextEn::length() const
{
    return QStringLiteral("Length");
}

QString TesselTextEn::remove() const
{
    return QStringLiteral("Remove");
}

QString TesselTextEn::cancelDescription() const
{
    // Read by screen readers as the description of the restore view's Cancel.
    return QStringLiteral("Back to the login, without restoring the password");
}

QString TesselTextEn::networkConfiguration() const
{
    // The accessible name of the footer's network icon.
    return QStringLiteral("Network configuration");
}

} // namespace ks
