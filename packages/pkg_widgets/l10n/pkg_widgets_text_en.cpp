#include "pkg_widgets/l10n/pkg_widgets_text_en.h"

namespace ks
{

QString PkgWidgetsTextEn::about(const QString& title) const
{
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

} // namespace ks
