/*
 * Gives the English wording of each text the widget kit asks for. Every method builds a new
 * QString from a fixed literal; only about() takes input and appends it unchanged.
 */
#include "pkg_widgets/l10n/pkg_widgets_text_en.h"

namespace ks
{

QString PkgWidgetsTextEn::about(const QString& title) const
{
    // The title is joined as given, with no quoting or trimming: an empty title leaves "About "
    // with its trailing blank.
    return QStringLiteral("About ") + title;
}

QString PkgWidgetsTextEn::log() const
{
    return QStringLiteral("Log");
}

QString PkgWidgetsTextEn::logError() const
{
    return QStringLiteral("Error");
}

QString PkgWidgetsTextEn::logWarning() const
{
    return QStringLiteral("Warning");
}

QString PkgWidgetsTextEn::close() const
{
    return QStringLiteral("Close");
}

QString PkgWidgetsTextEn::licences() const
{
    return QStringLiteral("Licences");
}

QString PkgWidgetsTextEn::licenceTexts() const
{
    return QStringLiteral("Licence texts");
}

QString PkgWidgetsTextEn::closeDescription() const
{
    // Names and descriptions end without a full stop, so they can be read out after a view's name.
    return QStringLiteral("Closes this window");
}

QString PkgWidgetsTextEn::licencesDescription() const
{
    return QStringLiteral("Shows the licences of the program and its parts, or hides them");
}

QString PkgWidgetsTextEn::aboutDescription() const
{
    return QStringLiteral("Shows the program's version, build and licences");
}

QString PkgWidgetsTextEn::packagePage() const
{
    return QStringLiteral("Package page");
}

QString PkgWidgetsTextEn::packagePageDescription() const
{
    return QStringLiteral("Opens the program's page on the package server in your browser");
}

QString PkgWidgetsTextEn::noPackageServer() const
{
    // The one full sentence here, with its own closing full stop, since it is shown as a notice on
    // its own rather than read after a name.
    return QStringLiteral("The package page cannot be opened: no package server is set for this build.");
}

QString PkgWidgetsTextEn::downloadDescription() const
{
    return QStringLiteral("Opens the page of the newer version in your browser");
}

} // namespace ks
