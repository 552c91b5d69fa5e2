/*
 * Gives the Dutch wording of each kit text, matching the English class method for method. Every
 * method returns a new QString from a fixed literal, and about() puts the given title after "Over
 * " unchanged.
 */
#include "pkg_widgets/l10n/pkg_widgets_text_nl.h"

namespace ks
{

QString PkgWidgetsTextNl::about(const QString& title) const
{
    // The title is joined as given: an empty title leaves "Over " with its trailing blank.
    return QStringLiteral("Over ") + title;
}

QString PkgWidgetsTextNl::log() const
{
    return QStringLiteral("Logboek");
}

QString PkgWidgetsTextNl::logError() const
{
    return QStringLiteral("Fout");
}

QString PkgWidgetsTextNl::logWarning() const
{
    return QStringLiteral("Waarschuwing");
}

QString PkgWidgetsTextNl::close() const
{
    return QStringLiteral("Sluiten");
}

QString PkgWidgetsTextNl::licences() const
{
    return QStringLiteral("Licenties");
}

QString PkgWidgetsTextNl::licenceTexts() const
{
    return QStringLiteral("Licentieteksten");
}

QString PkgWidgetsTextNl::closeDescription() const
{
    // Like the English descriptions, no closing full stop, so it can be read after the button's
    // name.
    return QStringLiteral("Sluit dit venster");
}

QString PkgWidgetsTextNl::licencesDescription() const
{
    return QStringLiteral("Toont de licenties van het programma en zijn onderdelen, of verbergt ze");
}

QString PkgWidgetsTextNl::aboutDescription() const
{
    // Keeps the word "build" as in the English text.
    return QStringLiteral("Toont de versie, de build en de licenties van het programma");
}

QString PkgWidgetsTextNl::packagePage() const
{
    return QStringLiteral("Pakketpagina");
}

QString PkgWidgetsTextNl::packagePageDescription() const
{
    return QStringLiteral("Opent de pagina van het programma op de pakketserver in uw browser");
}

QString PkgWidgetsTextNl::noPackageServer() const
{
    // A full sentence with a closing full stop, like its English counterpart, though it speaks of
    // this version where the English says this build.
    return QStringLiteral("De pakketpagina kan niet worden geopend: voor deze versie is geen pakketserver ingesteld.");
}

QString PkgWidgetsTextNl::downloadDescription() const
{
    return QStringLiteral("Opent de pagina van de nieuwere versie in uw browser");
}

} // namespace ks
