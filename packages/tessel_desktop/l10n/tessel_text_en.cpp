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

QString TesselTextEn::newPasswordEmailed(const QString& email) const
{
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

} // namespace ks
