/*
 * Builds the empty page once, in its constructor. It is a margin-free scaffold with an app bar
 * titled from the stored title and a body that centres the block animation.
 */
#include "pkg_simple_runner/pages/empty_page.h"

#include "pkg_simple_runner/widgets/header_widgets.h"

#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_scaffold.h"
#include "pkg_widgets/animations/ks_tetris_animation.h"

#include <QVBoxLayout>

namespace ks
{

EmptyPage::EmptyPage(QString title, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
{
    auto* body = new QWidget;
    auto* centre = new QVBoxLayout(body);
    // The centre alignment keeps the animation at its own size in the middle of the body instead
    // of stretching it.
    centre->addWidget(new KSTetrisAnimation, 0, Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KSScaffold(new KSAppBar(appBarTitle(m_title)), body));
}

} // namespace ks
