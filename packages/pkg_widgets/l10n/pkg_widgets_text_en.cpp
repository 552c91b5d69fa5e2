#include "pkg_widgets/l10n/pkg_widgets_text_en.h"

namespace ks
{

QString PkgWidgetsTextEn::about(const QString& title) const
{
    return QStringLiteral("About ") + title;
}

} // namespace ks
