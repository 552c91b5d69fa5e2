#pragma once

#include "pkg_widgets/behaviors/ks_scroll_physics.h"

#include "pkg_core_ui/flux/ks_log_viewer_store.h"
#include "pkg_flux/ks_action_subscription.h"
#include "pkg_rate_limit/timer_factory.h"

#include <QMargins>
#include <QWidget>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>

namespace ks
{

class KSLogViewerList;
class KSScrollContainer;
class Logger;

// The entries of a log store as a scrolling list, one row per entry: its time and its message,
// the message coloured by its severity (see KSLogViewerList).
//
// It shows the last `limit` entries; with a finite limit (100 while a run is busy) it also keeps
// itself scrolled to the bottom: every added entry restarts a wait of 150 ms, and when it passes
// without a further entry the view jumps to the end 50 ms later. With an infinite limit it shows
// every entry and leaves the scrolling to the user. A current line (the keyboard's, see
// KSLogViewerList) that follows the newest line scrolls the view along in the same way, limit or
// not, and a reader hears the line it stopped on when the wait passes; one that does not follow
// keeps the view where the user put it while the list has the focus. Limit and physics can change while the viewer
// lives; it keeps listening to the store it was made for, and its scroll position. The store must
// outlive the viewer. User-interface thread only.
class KSLogViewer : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kScrollWait{150};

    explicit KSLogViewer(KSLogViewerStore& store,
                         QMargins padding = {},
                         double limit = std::numeric_limits<double>::infinity(),
                         std::optional<KSScrollPhysics> physics = std::nullopt,
                         TimerFactory timers = qtTimerFactory(),
                         QWidget* parent = nullptr);
    ~KSLogViewer() override;

    KSLogViewerStore& store() const { return *m_store; }
    QMargins padding() const;
    double limit() const { return m_limit; }
    void setLimit(double limit);
    std::optional<KSScrollPhysics> physics() const;
    void setPhysics(std::optional<KSScrollPhysics> physics);

    KSScrollContainer* scrollContainer() const { return m_container; }
    // The rows as shown (after the refresh that follows a change of the store).
    KSLogViewerList* list() const { return m_list; }

    // The logger "KSLogViewer" with which the viewer traces (start-up drops its records).
    static Logger& logger();

protected:
    bool event(QEvent* event) override;

private:
    // "Log" in the texts of the current locale, on the viewer and on the list that takes the focus.
    void nameForScreenReaders();
    void ON_AddItem(const KSLogInfo& entry);
    void ON_Clear();
    void markNeedsRefresh();
    void refresh();
    void scrollToBottom();

    KSLogViewerStore* m_store;
    double m_limit;
    KSLogViewerList* m_list;
    KSScrollContainer* m_container;
    TimerFactory m_timers;
    std::unique_ptr<TimerHandle> m_scrollWait;
    KSActionSubscription m_addSubscription;
    KSActionSubscription m_clearSubscription;
    bool m_refreshPending = false;
    // The store was cleared since the last refresh: every row is read anew.
    bool m_cleared = false;
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

} // namespace ks
