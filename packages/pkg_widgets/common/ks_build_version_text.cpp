/*
 * Builds the footer's build line as a zero-margin row holding the text and then the update check.
 * The text is filled by a consumer of the provided build version, and its colour is a fixed grey
 * made readable on the ground beneath it. event() runs applyTheme() again whenever the theme
 * changes.
 */
#include "pkg_widgets/common/ks_build_version_text.h"

#include "pkg_widgets/common/ks_depot_version.h"
#include "pkg_widgets/common/ks_text.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_state_management/ks_consumer.h"

#include <QEvent>
#include <QHBoxLayout>

namespace ks
{

KSBuildVersionText::KSBuildVersionText(QWidget* parent)
    : QWidget(parent)
    , m_text(new KSText(QString(), KSText::Options{.style = TextStyle{.fontSize = 12}, .elide = true}))
    , m_depotVersion(new KSDepotVersion)
{
    // As narrow as its content, narrower where the footer has less room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_text);
    row->addWidget(m_depotVersion);
    applyTheme();
    // Given this widget as parent. Each delivered version replaces the whole text with its build,
    // revision and version joined by " • ".
    new KSConsumer<KSBuildVersion>(this, [this](QObject*, const std::shared_ptr<KSBuildVersion>& version) {
        m_text->setText(
            QString::fromStdString(version->build() + " • " + version->revision() + " • " + version->version()));
    });
}

void KSBuildVersionText::applyTheme()
{
    // Keeps size 12 from the constructor's style and recomputes only the colour, so a theme change
    // never loses the size.
    m_text->setTextStyle(
        TextStyle{.fontSize = 12,
                  .color = toRGB(readableOn(QColor::fromRgba(kColor), KSFocusMark::groundOf(this), kTextContrast))});
}

bool KSBuildVersionText::event(QEvent* event)
{
    // The ground is known once the text is placed, and changes with the theme.
    return refreshAfter(
        event, KSRefreshOn::theme, [&] { return QWidget::event(event); }, [this] { applyTheme(); });
}

} // namespace ks
