#include "pkg_widgets/common/ks_depot_version.h"

#include "pkg_widgets/common/ks_ink_well.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"
#include "pkg_widgets/services/ks_depot_check.h"
#include "pkg_widgets/third_party/blinking_text/blink_text.h"
#include "pkg_widgets/utils/ks_url_opener.h"
#include "pkg_widgets/vo/ks_depot_settings.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_state_management/ks_provider.h"
#include "pkg_themes/utils/theme_colors.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"
#include "ks_platform/uncaught.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>

namespace ks
{
namespace
{

// The toolkit's grey, in which the footer writes.
constexpr RGB kGrey = argb(0xFF9E9E9E);

TextStyle footerStyle(const QColor& color)
{
    return TextStyle{.fontSize = 12, .color = toRGB(color)};
}

} // namespace

KSDepotVersion::KSDepotVersion(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

bool KSDepotVersion::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !m_polished) {
        m_polished = true;
        dependencyStep();
    }
    // The ground changes with the theme; the link's name and description with the language.
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); },
        [this] {
            applyColors();
            describeLink();
        });
}

QColor KSDepotVersion::readableHere(unsigned color) const
{
    return readableOn(QColor::fromRgba(color), KSFocusMark::groundOf(this), kTextContrast);
}

void KSDepotVersion::applyColors()
{
    // The grey and the red, each where it reads on the footer, else the nearest shade of it that
    // does; every colour of the swing between two that read reads too.
    const QColor grey = readableHere(toColor(kGrey).rgba());
    if (m_separator)
        m_separator->setTextStyle(footerStyle(grey));
    if (m_link)
        m_link->setColors(grey, readableHere(kBlinkColor));
}

void KSDepotVersion::describeLink()
{
    // The link is read as a button named by its label, saying what it does.
    if (QWidget* well = m_link ? m_link->parentWidget() : nullptr) {
        well->setAccessibleName(m_link->text());
        well->setAccessibleDescription(PkgWidgetsText::ofOrEnglish(this)->downloadDescription());
    }
}

void KSDepotVersion::dependencyStep()
{
    // Each wait runs one whole check; a destroyed footer ends its wait with it.
    QTimer::singleShot(KSDepotSettings::of(this).checkDelay, this, guarded([this] { check(); }));
}

void KSDepotVersion::check()
{
    const KSDepotSettings settings = KSDepotSettings::of(this);
    const auto provided = KSProvider<KSBuildVersion>::maybeOf(this);
    m_buildVersion = provided ? *provided : KSBuildVersion();
    try {
        // Everything the pool threads need is read here, on the user-interface thread.
        KSDepotCheck::Inputs inputs{KSDepotClient(settings.baseUrl(), settings.httpOptions), m_buildVersion,
                                    settings.userName().value_or("--"), settings.hostName(), settings.cpuProbe};
        // The check outlives a footer that goes meanwhile, so that the usage record is still sent;
        // it ends itself when its last request is answered.
        auto* depotCheck = new KSDepotCheck(
            std::move(inputs),
            [self = QPointer<KSDepotVersion>(this)](const std::string& url, const std::string& label) {
                if (self)
                    self->setLink(url, label);
            });
        ++m_checkCount;
        m_check = depotCheck;
        depotCheck->start();
        if (depotCheck->requestsUnderWay() == 0)
            depotCheck->deleteLater();
        else
            connect(depotCheck, &KSDepotCheck::finished, depotCheck, &QObject::deleteLater);
    } catch (const std::exception& e) {
        // A package-server setting that cannot be read ends the check as quietly as any failure.
        const auto* exception = dynamic_cast<const Exception*>(&e);
        Logger::get("KSDepotVersion").fine("version query: " + (exception ? exception->toString() : e.what()));
    }
}

void KSDepotVersion::setLink(const std::string& url, const std::string& label)
{
    m_downloadUrl = url;
    m_downloadLabel = label;
    rebuild();
}

void KSDepotVersion::rebuild()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_downloadUrl || !m_downloadLabel)
        return;
    const QColor grey = readableHere(toColor(kGrey).rgba());
    m_separator = new KSText(QStringLiteral(" • "), KSText::Options{.style = footerStyle(grey), .softWrap = false});
    row->addWidget(m_separator);
    const KSDepotSettings settings = KSDepotSettings::of(this);
    m_link = new BlinkText(QString::fromStdString(*m_downloadLabel), footerStyle(grey), grey, readableHere(kBlinkColor),
                           settings.blinkHalfPeriod);
    row->addWidget(new KSInkWell(m_link, [this] { downloadClick(); }));
    describeLink();
    updateGeometry();
}

BlinkText* KSDepotVersion::link() const
{
    return m_link.data();
}

KSDepotCheck* KSDepotVersion::currentCheck() const
{
    return m_check.data();
}

void KSDepotVersion::downloadClick()
{
    if (m_downloadUrl)
        KSUrlOpener::open(QString::fromStdString(*m_downloadUrl));
}

} // namespace ks
