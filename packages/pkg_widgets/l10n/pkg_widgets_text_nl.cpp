#include "pkg_widgets/l10n/pkg_widgets_text_nl.h"

namespace ks
{

QString PkgWidgetsTextNl::about(const QString& title) const
{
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

} // namespace ks
