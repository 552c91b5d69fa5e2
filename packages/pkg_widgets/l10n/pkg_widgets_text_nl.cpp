#include "pkg_widgets/l10n/pkg_widgets_text_nl.h"

namespace ks
{

QString PkgWidgetsTextNl::about(const QString& title) const
{
    return QStringLiteral("Over ") + title;
}

} // namespace ks
