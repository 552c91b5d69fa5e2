#include "pkg_simple_runner/l10n/simple_runner_text_en.h"

namespace ks
{

QString SimpleRunnerTextEn::localeName() const
{
    return QStringLiteral("en");
}

QString SimpleRunnerTextEn::startProcessing() const
{
    return QStringLiteral("Start processing");
}

QString SimpleRunnerTextEn::error() const
{
    return QStringLiteral("Error");
}

QString SimpleRunnerTextEn::ready() const
{
    return QStringLiteral("Ready");
}

QString SimpleRunnerTextEn::readyTimed(const QString& duration) const
{
    return QStringLiteral("Ready (") + duration + QStringLiteral(")");
}

QString SimpleRunnerTextEn::completedWithErrors() const
{
    return QStringLiteral("Completed with errors");
}

QString SimpleRunnerTextEn::completedWithWarnings() const
{
    return QStringLiteral("Completed with warnings");
}

QString SimpleRunnerTextEn::processingAborted() const
{
    return QStringLiteral("Processing is aborted, output may be incomplete (or removed)!");
}

QString SimpleRunnerTextEn::brewOutdated() const
{
    return QStringLiteral(
        "Please consider updating your brew dependencies in a terminal with the `brew upgrade` command...");
}

QString SimpleRunnerTextEn::sqlServiceAddressInUse() const
{
    return QStringLiteral("Error: Cannot start SQL service connector. Address already in use.");
}

} // namespace ks
