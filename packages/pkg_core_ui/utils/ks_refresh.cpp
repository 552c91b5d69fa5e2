/*
 * Decides from the event type alone which refresh is due: palette, parent and polish events call
 * for the theme, and a language change calls for the texts.
 */
#include "pkg_core_ui/utils/ks_refresh.h"

namespace ks
{

bool isRefreshEvent(const QEvent* event, KSRefreshOn on)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
    case QEvent::Polish:
        return on != KSRefreshOn::language;
    case QEvent::LanguageChange:
        return on != KSRefreshOn::theme;
    default:
        return false;
    }
}

} // namespace ks
