/*
 * Holds the Dutch texts of the session user interface, method for method in the same shape as the
 * English ones. Each method returns a fixed string. notReachable joins the prefix "Back-end
 * onbereikbaar: " with a phrase for the fault, and newPasswordEmailed appends the given address.
 */
#include "tessel_desktop/l10n/tessel_text_nl.h"

namespace ks
{

QString TesselTextNl::login() const
{
    return QStringLiteral("Inloggen");
}

QString TesselTextNl::username() const
{
    return QStringLiteral("Gebruikersnaam");
}

QString TesselTextNl::password() const
{
    return QStringLiteral("Wachtwoord");
}

QString TesselTextNl::forgotPassword() const
{
    return QStringLiteral("Wachtwoord vergeten?");
}

QString TesselTextNl::restorePassword() const
{
    return QStringLiteral("Wachtwoord herstellen");
}

QString TesselTextNl::restore() const
{
    return QStringLiteral("Herstellen");
}

QString TesselTextNl::cancel() const
{
    return QStringLiteral("Annuleren");
}

QString TesselTextNl::email() const
{
    // Kept the same as the English text.
    return QStringLiteral("E-Mail");
}

QString TesselTextNl::invalidCredentials() const
{
    return QStringLiteral("Voer valide inlog gegevens in...");
}

QString TesselTextNl::invalidRestoreCredentials() const
{
    return QStringLiteral("Voer valide herstel gegevens in...");
}

QString TesselTextNl::connectionRefused() const
{
    return QStringLiteral("Verbinding  geweigerd (server onbereikbaar?)");
}

QString TesselTextNl::notReachable(BackEndFault fault) const
{
    // Stays empty when no case matches, leaving only the prefix.
    QString why;
    // Like the English version, it lists every BackEndFault with no default.
    switch (fault) {
    case BackEndFault::HostNotFound:
        why = QStringLiteral("host niet gevonden");
        break;
    case BackEndFault::NoConnection:
        why = QStringLiteral("geen verbinding");
        break;
    case BackEndFault::ConnectionBroken:
        why = QStringLiteral("verbinding verbroken");
        break;
    case BackEndFault::NoAnswerInTime:
        why = QStringLiteral("geen antwoord op tijd");
        break;
    case BackEndFault::CertificateNotTrusted:
        why = QStringLiteral("certificaat niet vertrouwd");
        break;
    case BackEndFault::CertificateForAnotherHost:
        why = QStringLiteral("certificaat voor een andere host");
        break;
    case BackEndFault::CertificateExpired:
        why = QStringLiteral("certificaat verlopen");
        break;
    case BackEndFault::SecureConnectionFailed:
        why = QStringLiteral("beveiligde verbinding mislukt");
        break;
    }
    // For example, CertificateExpired gives "Back-end onbereikbaar: certificaat verlopen".
    return QStringLiteral("Back-end onbereikbaar: ") + why;
}

QString TesselTextNl::replyUnreadable() const
{
    return QStringLiteral("Antwoord van back-end onleesbaar");
}

QString TesselTextNl::loginNotCompleted() const
{
    return QStringLiteral("Inloggen niet voltooid: fout in het programma");
}

QString TesselTextNl::restoreNotCompleted() const
{
    return QStringLiteral("Herstellen niet voltooid: fout in het programma");
}

QString TesselTextNl::newPasswordEmailed(const QString& email) const
{
    // The address goes at the end unchanged, with nothing after it.
    return QStringLiteral("Een nieuw wachtwoord is u toegezonden naar ") + email;
}

QString TesselTextNl::length() const
{
    return QStringLiteral("Lengte");
}

QString TesselTextNl::remove() const
{
    return QStringLiteral("Verwijderen");
}

QString TesselTextNl::cancelDescription() const
{
    // Screen-reader description of Cancel in the restore view.
    return QStringLiteral("Terug naar het inloggen, zonder het wachtwoord te herstellen");
}

QString TesselTextNl::networkConfiguration() const
{
    // Accessible name of the footer's network icon.
    return QStringLiteral("Netwerkconfiguratie");
}

} // namespace ks
