#include "pkg_widgets/common/ks_build_version_text.h"

#include "pkg_widgets/common/ks_depot_version.h"
#include "pkg_widgets/common/ks_text.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_state_management/ks_consumer.h"
#include "pkg_themes/utils/theme_colors.h"

#include <QHBoxLayout>

namespace ks
{

KSBuildVersionText::KSBuildVersionText(QWidget* parent)
    : QWidget(parent)
    , m_text(new KSText(
          QString(), KSText::Options{.style = TextStyle{.fontSize = 12, .color = argb(0xFF9E9E9E)}, .softWrap = false}))
    , m_depotVersion(new KSDepotVersion)
{
    // As narrow as its content.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_text);
    row->addWidget(m_depotVersion);
    new KSConsumer<KSBuildVersion>(this, [this](QObject*, const std::shared_ptr<KSBuildVersion>& version) {
        m_text->setText(
            QString::fromStdString(version->build() + " • " + version->revision() + " • " + version->version()));
    });
}

} // namespace ks
