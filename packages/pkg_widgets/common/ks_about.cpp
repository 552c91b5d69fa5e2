#include "pkg_widgets/common/ks_about.h"

#include "pkg_widgets/common/ks_about_dialog.h"
#include "pkg_widgets/common/ks_ink_well.h"
#include "pkg_widgets/common/ks_tooltip.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_state_management/ks_provider.h"

#include "ks_platform/logger.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace ks
{
namespace
{

const Logger& logger()
{
    return Logger::get("KSAbout");
}

constexpr int kLogoWidth = 22;

} // namespace

const QString KSAbout::kLogo = QStringLiteral(":/packages/pkg_widgets/assets/icons/kestrane.png");

KSAbout::KSAbout(QString title, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
{
    auto* logo = new QLabel;
    logo->setPixmap(KSAboutDialog::logo(kLogoWidth, devicePixelRatioF()));
    logo->setFixedSize(kLogoWidth, kLogoWidth);
    m_inkWell = new KSInkWell(logo, [this] { onTap(); });
    m_tooltip = new KSTooltip([this] { return aboutText(); }, m_inkWell);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tooltip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    describe();
}

void KSAbout::describe()
{
    // The tooltip names the logo; this says what it does.
    if (m_inkWell)
        m_inkWell->setAccessibleDescription(PkgWidgetsText::ofOrEnglish(this)->aboutDescription());
}

QString KSAbout::aboutText() const
{
    // Before it is placed the about box has no texts to read yet.
    if (!m_placed)
        return {};
    return PkgWidgetsText::of(this)->about(m_title);
}

bool KSAbout::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !m_placed) {
        m_placed = true;
        m_tooltip->refresh();
    }
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); }, [this] { describe(); });
}

void KSAbout::onTap()
{
    trace(logger());
    const auto provided = KSProvider<KSBuildVersion>::maybeOf(this);
    const KSBuildVersion buildVersion = provided ? *provided : KSBuildVersion();
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // Parented to the logo, not to the window: the window's texts lie in a scope below the window.
    m_dialog = new KSAboutDialog(m_title, buildVersion, this);
    m_dialog->open();
}

} // namespace ks
