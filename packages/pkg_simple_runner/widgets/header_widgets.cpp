/*
 * Builds the app bar's right-hand views and the page footer. HeaderGroup defers its contents until
 * it is polished, because reading the header builder and the busy provider needs the provider tree
 * it sits in. FooterBar keeps its two ends apart with a stretch and masks itself to them, so
 * clicks between them pass through to the page. footerWidgets reads its builder at once from the
 * given context.
 */
#include "pkg_simple_runner/widgets/header_widgets.h"

#include "pkg_simple_runner/providers/busy_provider.h"
#include "pkg_simple_runner/vo/footer_widgets_builder.h"
#include "pkg_simple_runner/vo/header_widgets_builder.h"
#include "pkg_simple_runner/widgets/feedback_button.h"
#include "pkg_simple_runner/widgets/header_icon.h"

#include "pkg_dark_mode/widgets/ks_dark_mode_toggle_button.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_locale/widgets/ks_locale_picker.h"
#include "pkg_state_management/extensions/read_context.h"
#include "pkg_state_management/ks_selector.h"
// ks_about.h reads its dialog pointer inline, so the dialog class must be complete first.
#include "pkg_widgets/common/ks_about.h"
#include "pkg_widgets/common/ks_about_dialog.h"
#include "pkg_widgets/common/ks_build_version_text.h"
#include "pkg_widgets/common/ks_depot_page.h"
#include "pkg_widgets/common/ks_text.h"

#include <QEvent>
#include <QHBoxLayout>

namespace ks
{

HeaderGroup::HeaderGroup(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
}

bool HeaderGroup::event(QEvent* event)
{
    // After the base: the widget counts as polished then, so consumers made here start at once.
    const bool handled = QWidget::event(event);
    // Polish can arrive more than once. A set picker pointer marks the group as built, so build
    // runs only the first time.
    if (event->type() == QEvent::Polish && !m_picker)
        build();
    return handled;
}

void HeaderGroup::build()
{
    const auto header = read<HeaderWidgetsBuilder>(this);
    // The application's builder may return null, in which case only the picker is added.
    m_headerView = header->builder()(this);
    if (m_headerView)
        layout()->addWidget(m_headerView);
    m_picker = new KSLocalePicker(false, KSLocaleModel::cookieName, this);
    layout()->addWidget(m_picker);
    // Whenever the busy flag changes, the picker is disabled while a run is busy and enabled again
    // once it is not.
    new KSSelector<BusyProvider, bool>(
        this, [](const BusyProvider& busy) { return busy.busy(); },
        [this](QObject*, const auto&, bool busy) { m_picker->setEnabled(!busy); });
}

QWidget* appBarTitle(const QString& title)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(new HeaderIcon(title));
    // One line, however narrow the window: the title gives way to the bar's controls.
    layout->addWidget(new KSText(title, KSText::Options{.elide = true}), 1);
    return row;
}

std::vector<QWidget*> headerWidgets()
{
    auto* gap = new QWidget;
    gap->setFixedWidth(20);
    // The header group builds its contents only once it is polished inside the provider tree, so
    // it can be created here with no parent.
    return {new HeaderGroup, gap, new KSDarkModeToggleButton(24, QMarginsF(0, 0, 12, 0))};
}

FooterBar::FooterBar(QWidget* left, QWidget* right, QWidget* parent)
    : QWidget(parent)
    , m_left(left)
    , m_right(right)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kLeastGap);
    row->addWidget(m_left, 0, Qt::AlignLeft | Qt::AlignBottom);
    row->addStretch(1);
    row->addWidget(m_right, 0, Qt::AlignRight | Qt::AlignBottom);
    // The left row keeps its size; the right view shrinks into what is left.
    m_left->setSizePolicy(QSizePolicy::Fixed, m_left->sizePolicy().verticalPolicy());
}

void FooterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

bool FooterBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The row placed its views anew.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        updateMask();
    return handled;
}

void FooterBar::updateMask()
{
    // Activating the layout first places the views, so the mask uses their current geometry rather
    // than earlier positions.
    if (QLayout* row = layout())
        row->activate();
    // The mask is the union of the two views' rectangles. The stretch between them is left out, so
    // clicks there reach whatever lies beneath.
    setMask(QRegion(m_left->geometry()) + QRegion(m_right->geometry()));
}

std::vector<FooterWidget> footerWidgets(QWidget* context)
{
    const auto footer = read<FooterWidgetsBuilder>(context);
    auto* left = new QWidget;
    auto* row = new QHBoxLayout(left);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new KSAbout(context->window()->windowTitle()));
    row->addWidget(new KSDepotPage);
    row->addWidget(new FeedbackButton);
    if (QWidget* view = footer->builder()(context))
        row->addWidget(view);
    // The position is 20 from the left, no top, 20 from the right and 10 from the bottom, so the
    // bar spans the page's width and sits at its bottom at its own height.
    return {{new FooterBar(left, new KSBuildVersionText), StackPosition{20, std::nullopt, 20, 10}}};
}

} // namespace ks
