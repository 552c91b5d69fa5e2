#include "pkg_simple_runner/l10n/simple_runner_text_nl.h"

namespace ks
{

QString SimpleRunnerTextNl::localeName() const
{
    return QStringLiteral("nl");
}

QString SimpleRunnerTextNl::startProcessing() const
{
    return QStringLiteral("Start verwerking");
}

QString SimpleRunnerTextNl::error() const
{
    return QStringLiteral("Fout");
}

QString SimpleRunnerTextNl::ready() const
{
    return QStringLiteral("Klaar");
}

QString SimpleRunnerTextNl::readyTimed(const QString& duration) const
{
    return QStringLiteral("Klaar (") + duration + QStringLiteral(")");
}

QString SimpleRunnerTextNl::completedWithErrors() const
{
    return QStringLiteral("Voltooid met fouten");
}

QString SimpleRunnerTextNl::completedWithWarnings() const
{
    return QStringLiteral("Voltooid met waarschuwingen");
}

QString SimpleRunnerTextNl::processingAborted() const
{
    return QStringLiteral("Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!");
}

QString SimpleRunnerTextNl::brewOutdated() const
{
    return QStringLiteral("Overweeg het updaten van uw brew-afhankelijkheden door in een terminal het commando "
                          "`brew upgrade` uit te voeren...");
}

QString SimpleRunnerTextNl::sqlServiceAddressInUse() const
{
    return QStringLiteral("Error: Kan de SQL service connector niet starten. Het adres is al in gebruik.");
}

} // namespace ks
