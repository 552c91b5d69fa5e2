#include "pkg_widgets/common/ks_log_viewer.h"

#include "pkg_widgets/common/ks_log_viewer_list.h"
#include "pkg_widgets/common/ks_scroll_container.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"

#include "pkg_core/mixins/ks_tracer_mixin.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_themes/utils/theme.h"

#include "ks_platform/logger.h"
#include "ks_platform/uncaught.h"

#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace ks
{

KSLogViewer::KSLogViewer(KSLogViewerStore& store,
                         QMargins padding,
                         double limit,
                         std::optional<KSScrollPhysics> physics,
                         TimerFactory timers,
                         QWidget* parent)
    : QWidget(parent)
    , m_store(&store)
    , m_limit(limit)
    , m_list(new KSLogViewerList(store))
    , m_timers(std::move(timers))
{
    KSTracerMixin::trace(logger());
    nameForScreenReaders();
    m_list->setPadding(padding);
    m_container = new KSScrollContainer(m_list, physics, this);
    m_container->setTimerFactory(m_timers);
    // Keeping a row in place across a change of width is no scrolling of the user's.
    m_list->setRelocator([container = m_container](int value) { container->relocate(value); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    // Around the whole viewer, scroll bar included, in the colour of text on the page.
    KSFocusMark::attach(
        m_list, [this] { return KSFocusMark::Shape{.color = toColor(Theme::of(this).colorScheme.onSurface)}; }, this);

    // A delivery already due when the viewer ends still runs, possibly while Qt takes the widget
    // down (events sent then drain the microtasks): the token, gone from the destructor's first
    // line on, drops it. A QPointer would only clear at the very end of the teardown.
    std::weak_ptr<const int> alive = m_lifetime;
    m_addSubscription = store.actions().add.listen([this, alive](const KSLogInfo& entry) {
        if (!alive.expired())
            ON_AddItem(entry);
    });
    m_clearSubscription = store.actions().clear.listen([this, alive] {
        if (!alive.expired())
            ON_Clear();
    });
    refresh();
}

KSLogViewer::~KSLogViewer()
{
    m_lifetime.reset();
    m_scrollWait.reset();
    m_addSubscription.cancel();
    m_clearSubscription.cancel();
}

void KSLogViewer::nameForScreenReaders()
{
    // The list takes the focus: it carries the name too.
    const QString name = PkgWidgetsText::ofOrEnglish(this)->log();
    setAccessibleName(name);
    m_list->setAccessibleName(name);
}

bool KSLogViewer::event(QEvent* event)
{
    return refreshAfter(
        event, KSRefreshOn::themeAndLanguage, [&] { return QWidget::event(event); },
        [this] { nameForScreenReaders(); });
}

Logger& KSLogViewer::logger()
{
    static Logger& instance = Logger::get("KSLogViewer");
    return instance;
}

QMargins KSLogViewer::padding() const
{
    return m_list->padding();
}

void KSLogViewer::setLimit(double limit)
{
    if (limit == m_limit)
        return;
    m_limit = limit;
    markNeedsRefresh();
}

std::optional<KSScrollPhysics> KSLogViewer::physics() const
{
    return m_container->physics();
}

void KSLogViewer::setPhysics(std::optional<KSScrollPhysics> physics)
{
    m_container->setPhysics(physics);
}

void KSLogViewer::ON_AddItem(const KSLogInfo&)
{
    // The store handled the entry before this listener ran; the rows are read back from it.
    KSTracerMixin::trace(logger());
    markNeedsRefresh();
    // A current line that follows the newest keeps it in view too, with or without a limit.
    if (!std::isinf(m_limit) || m_list->isFollowing())
        m_scrollWait = m_timers(kScrollWait, [this] { scrollToBottom(); });
}

void KSLogViewer::ON_Clear()
{
    KSTracerMixin::trace(logger());
    // At once: a paint before the next refresh must find none of the rows that are gone.
    m_cleared = true;
    refresh();
}

void KSLogViewer::markNeedsRefresh()
{
    // One refresh per turn of the event loop, however many entries arrive in it.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, guarded([this] { refresh(); }));
}

void KSLogViewer::refresh()
{
    m_refreshPending = false;
    // Only what changed since the last refresh is read from the store.
    m_list->setLimit(m_limit);
    m_list->sync(std::exchange(m_cleared, false));
}

void KSLogViewer::scrollToBottom()
{
    // A reader is told of the line followed once the lines pause, not of every one on the way.
    if (m_list->isFollowing())
        m_list->tellCurrent();
    // While the user reads the log line by line, it does not scroll away under them.
    else if (m_list->hasFocus() && m_list->currentRow() >= 0)
        return;
    if (m_container != nullptr)
        m_container->doScrollToBottom();
}

} // namespace ks
