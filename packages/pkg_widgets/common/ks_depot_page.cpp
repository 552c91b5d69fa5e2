/*
 * Places the depot icon, wrapped in a clickable well under a tooltip, in a zero-margin column. It
 * recolours the icon from the theme and names the well for screen readers in the current language.
 * A click reads the depot settings and the provided build version. It then opens the package's
 * page or, when no server is configured, shows a notice saying so. Exceptions from the client are
 * only logged.
 */
#include "pkg_widgets/common/ks_depot_page.h"

#include "pkg_widgets/common/ks_ink_well.h"
#include "pkg_widgets/common/ks_tooltip.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"
#include "pkg_widgets/services/ks_depot_client.h"
#include "pkg_widgets/utils/ks_url_opener.h"
#include "pkg_widgets/vo/ks_depot_settings.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/navigation/notice_host.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_state_management/ks_provider.h"
#include "pkg_themes/extensions/ks_theme_data_extension.h"
#include "pkg_themes/utils/theme.h"

#include "ks_platform/logger.h"

#include <QEvent>
#include <QVBoxLayout>

namespace ks
{

const QString KSDepotPage::kRegistryDomain = QStringLiteral("pub.dev");

KSDepotPage::KSDepotPage(QWidget* parent)
    : QWidget(parent)
    , m_icon(new KSIcon(KSIcons::depot, std::nullopt, 24))
{
    // A dark theme's grey primary would hardly show on black.
    m_icon->setReadable(true);
    // The well runs click() on each press; the icon is its only content.
    auto* well = new KSInkWell(m_icon, [this] { click(); });
    // Named before the tooltip would name it after the registry's address.
    nameForScreenReaders(well);
    // The tooltip wraps the well, so the layout holds the tooltip, and event() later reaches the
    // well again through m_tooltip->child().
    m_tooltip = new KSTooltip(fixedText(kRegistryDomain), well);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tooltip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void KSDepotPage::refresh()
{
    const ThemeData& theme = Theme::of(this);
    // Light themes take the primary colour. Dark ones take the icon theme's colour, or no colour
    // when the theme sets none.
    if (isLight(theme))
        m_icon->setColor(toColor(theme.colorScheme.primary));
    else
        m_icon->setColor(theme.iconTheme.color ? std::optional<QColor>(toColor(*theme.iconTheme.color)) : std::nullopt);
}

void KSDepotPage::nameForScreenReaders(QWidget* well)
{
    const auto texts = PkgWidgetsText::ofOrEnglish(this);
    well->setAccessibleName(texts->packagePage());
    well->setAccessibleDescription(texts->packagePageDescription());
}

bool KSDepotPage::event(QEvent* event)
{
    // The base handling runs first; refresh() follows only on theme refresh events, and the base
    // result is what event() returns.
    const bool handled = refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { refresh(); });
    // m_tooltip stays null until the constructor sets it, so events before then skip the renaming.
    // The accessible texts follow both theme and language refreshes.
    if (m_tooltip && isRefreshEvent(event, KSRefreshOn::themeAndLanguage))
        nameForScreenReaders(m_tooltip->child());
    return handled;
}

void KSDepotPage::click()
{
    const KSDepotSettings settings = KSDepotSettings::of(this);
    const auto provided = KSProvider<KSBuildVersion>::maybeOf(this);
    // Without a provided build version, a default-constructed one supplies the name.
    const std::string name = provided ? provided->name() : KSBuildVersion().name();
    try {
        // Building the client or its page address can throw; the catch below turns either into a
        // logged warning and no action.
        const KSDepotClient client(settings.baseUrl(), settings.httpOptions);
        if (!client.isConfigured()) {
            // Said, rather than a press that does nothing. In place of any notice on show: this one
            // answers the press.
            if (NoticeHost* notices = NoticeHost::of(this)) {
                notices->clearNotices();
                notices->showNotice(PkgWidgetsText::ofOrEnglish(this)->noPackageServer(), kNoServerNoticeDuration);
            }
            // Also returns without opening anything when no notice host is found above this
            // widget.
            return;
        }
        KSUrlOpener::open(QString::fromStdString(client.pageUrl(name)));
    } catch (const std::exception& e) {
        // An unreadable package-server setting, or a package name that is no path segment.
        Logger::get("KSDepotPage").warning(std::string("Cannot open the package page: ") + e.what());
    }
}

} // namespace ks
