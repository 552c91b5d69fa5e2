/*
 * Declares the English text set, a final SimpleRunnerText that overrides the locale name and the
 * texts for starting, errors, readiness, completion, abort, the brew hint and the SQL service
 * address.
 */
#pragma once

#include "pkg_simple_runner/l10n/simple_runner_text.h"

namespace ks
{

class SimpleRunnerTextEn final : public SimpleRunnerText
{
public:
    QString localeName() const override;
    QString startProcessing() const override;
    QString error() const override;
    QString ready() const override;
    QString readyTimed(const QString& duration) const override;
    QString completedWithErrors() const override;
    QString completedWithWarnings() const override;
    QString processingAborted() const override;
    QString brewOutdated() const override;
    QString sqlServiceAddressInUse() const override;
};

} // namespace ks
