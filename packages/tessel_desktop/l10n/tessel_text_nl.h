/*
 * Declares the Dutch session texts as a final TesselText that overrides every text method, so
 * lookupTesselText can return it for any "nl" locale whatever the country. The definitions return
 * fixed Dutch strings, and notReachable picks a phrase per BackEndFault. The objects hold no
 * state, so each lookup simply makes a new one.
 */
#pragma once

#include "tessel_desktop/l10n/tessel_text.h"

namespace ks
{

class TesselTextNl final : public TesselText
{
public:
    QString login() const override;
    QString username() const override;
    QString password() const override;
    QString forgotPassword() const override;
    QString restorePassword() const override;
    QString restore() const override;
    QString cancel() const override;
    QString email() const override;
    QString invalidCredentials() const override;
    QString invalidRestoreCredentials() const override;
    QString connectionRefused() const override;
    QString notReachable(BackEndFault fault) const override;
    QString replyUnreadable() const override;
    QString loginNotCompleted() const override;
    QString restoreNotCompleted() const override;
    QString newPasswordEmailed(const QString& email) const override;
    QString length() const override;
    QString remove() const override;
    QString cancelDescription() const override;
    QString networkConfiguration() const override;
};

} // namespace ks
