/*
 * Builds the worker runner's view: a bordered panel holding the log viewer, a one-pixel line and a
 * footer bar with the step trail and the Start button. The constructor hooks refresh() to the
 * form, queue, model, form-valid and theme notifiers and to the runner's busyChanged signal.
 * refresh() derives everything from current state: the log's limit and scrolling, the trail's
 * crumbs and Start's visibility, enabled flag and focus. Theme changes reach applyTheme() through
 * event(), and Start hands the current form and queue to the controller's ON_Process.
 */
#include "pkg_simple_runner/widgets/worker_runner_view.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/models/worker_runner_model.h"
#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/providers/queue_provider.h"
#include "pkg_simple_runner/widgets/step_trail.h"
#include "pkg_simple_runner/widgets/worker_runner.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/flux/ks_log_viewer_store.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_core_ui/widgets/ks_painted_ground.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_widgets/buttons/ks_filled_button.h"
#include "pkg_widgets/common/ks_log_viewer.h"
#include "pkg_widgets/common/ks_log_viewer_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <limits>

namespace ks
{
namespace
{

constexpr double kRadius = 5;
// While a run is busy the log viewer gets this limit and no scroll physics; once idle the limit
// becomes infinity.
constexpr int kBusyLimit = 100;

// A box filled with one colour, with some of its corners rounded. Its ground, for the texts and
// marks on it, is the fill as seen over the ground beneath.
class RoundedBox : public QWidget, public KSPaintedGround
{
public:
    // Which corners outline() rounds: top or bottom keeps only that pair rounded and squares off
    // the other half, all rounds every corner.
    enum Corners
    {
        top,
        bottom,
        all,
    };

    RoundedBox(Corners corners, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_corners(corners)
    { }

    void setFill(const QColor& fill)
    {
        m_fill = fill;
        update();
    }
    void setBorder(const QColor& border)
    {
        m_border = border;
        update();
    }

    // An invalid or fully transparent fill gives no ground. An opaque fill, or a box without a
    // parent, is its own ground. A translucent fill, such as the footer's primary colour at alpha
    // 0.28, is blended over what KSFocusMark::groundOf reports for the parent.
    std::optional<QColor> groundColor() const override
    {
        if (!m_fill.isValid() || m_fill.alpha() == 0)
            return std::nullopt;
        if (m_fill.alpha() == 255 || !parentWidget())
            return m_fill;
        return toColor(blendOver(toRGB(m_fill), toRGB(KSFocusMark::groundOf(parentWidget()))));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The log under the progress card repaints often: the outline is worked out once a size.
        if (m_pathSize != size()) {
            m_pathSize = size();
            m_path = outline();
        }
        QPainter painter(this);
        // Antialiasing, together with outline()'s half-pixel inset, puts the 1-pixel pen on pixel
        // centres.
        painter.setRenderHint(QPainter::Antialiasing);
        // An unset colour draws nothing, so the panel (border only) is outlined but not filled.
        if (m_fill.isValid())
            painter.fillPath(m_path, m_fill);
        if (m_border.isValid()) {
            painter.setPen(QPen(m_border, 1));
            painter.drawPath(m_path);
        }
    }

private:
    QPainterPath outline() const
    {
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, kRadius, kRadius);
        if (m_corners != all) {
            // Square off the corners that are not rounded.
            QPainterPath square;
            // For a 200x40 top box, box spans y 0.5..39.5 and this rectangle covers y 20..39.5, so
            // only the upper corners stay rounded once the two shapes are united.
            square.addRect(m_corners == top ? box.adjusted(0, box.height() / 2, 0, 0)
                                            : box.adjusted(0, 0, 0, -box.height() / 2));
            path = path.united(square);
        }
        return path;
    }

    Corners m_corners;
    QColor m_fill;
    QColor m_border;
    // Starts invalid, so the first paint always builds the path.
    QSize m_pathSize;
    QPainterPath m_path;
};

} // namespace

WorkerRunnerView::WorkerRunnerView(WorkerRunnerController& controller, WorkerRunner* runner)
    : KSStatefulWidgetView<WorkerRunnerController>(controller, runner)
    , m_runner(runner)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 20, 0, 20);

    auto* panel = new RoundedBox(RoundedBox::all, this);
    m_panel = panel;
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    // The panel's border stays visible around its parts.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_logArea = new RoundedBox(RoundedBox::top, panel);
    auto* logLayout = new QVBoxLayout(m_logArea);
    logLayout->setContentsMargins(0, 0, 0, 0);
    // The log shows the store that WorkerRunnerModel::store() returns (a static call, not the
    // controller's current model), inset 10 pixels.
    m_logViewer = new KSLogViewer(WorkerRunnerModel::store(), QMargins(10, 10, 10, 10));
    logLayout->addWidget(m_logViewer);
    // Stretch 1: the log takes all the height the line and the footer leave.
    column->addWidget(m_logArea, 1);

    m_line = new QWidget(panel);
    m_line->setFixedHeight(1);
    // autoFillBackground paints the palette's Window colour, which applyTheme() sets, so this
    // widget draws as a line.
    m_line->setAutoFillBackground(true);
    column->addWidget(m_line);

    m_footerBar = new RoundedBox(RoundedBox::bottom, panel);
    auto* row = new QHBoxLayout(m_footerBar);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(20);
    m_trail = new StepTrail(m_footerBar);
    row->addWidget(m_trail, 1, Qt::AlignVCenter);
    m_startButton = new KSFilledButton(KSFilledButtonOptions{
        [this] { ON_Start(); },
        [this] { return SimpleRunnerText::of(this)->startProcessing(); },
        QColor::fromRgba(kStartColor),
        false,
        EdgeInsets{20, 0, 20, 0},
    });
    row->addWidget(m_startButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(m_footerBar);

    // What the view follows.
    auto refreshOnChange = [this](ChangeNotifier* notifier) {
        if (notifier)
            notifier->addListener(this, [this] { refresh(); });
    };
    // read<> throws ProviderNotFoundException when the queue, model or form-valid provider is
    // missing, which fails the construction; the theme model is looked up with maybeOf and may be
    // absent.
    refreshOnChange(controller.readForm()(runner).get());
    refreshOnChange(read<QueueProvider>(runner).get());
    refreshOnChange(read<WorkerRunnerModel>(runner).get());
    refreshOnChange(read<MyFormIsValidProvider>(runner).get());
    refreshOnChange(KSProvider<KSThemeModel>::maybeOf(runner).get());
    // Busy is a signal on the runner rather than a notifier, so it is connected separately.
    connect(runner, &WorkerRunner::busyChanged, this, [this] { refresh(); });

    applyTheme();
    refresh();
}

void WorkerRunnerView::refresh()
{
    const bool busy = m_runner->busy();
    m_logViewer->list()->setBusy(busy);
    if (busy) {
        m_logViewer->setLimit(kBusyLimit);
        m_logViewer->setPhysics(std::nullopt);
    } else {
        m_logViewer->setLimit(std::numeric_limits<double>::infinity());
        m_logViewer->setPhysics(KSScrollPhysics::bouncing);
    }

    // The trail hides when there are no crumbs, leaving the footer to Start.
    m_trail->setItems(WorkerRunnerModel::crumbs());
    m_trail->setVisible(!WorkerRunnerModel::crumbs().empty());

    const bool valid = read<MyFormIsValidProvider>(m_runner)->valid();
    // Start hides while a run is busy. Left to Qt, its focus would pass on to the next control in
    // the chain (the footer's logo, which a second Enter or Space would open): it goes to the log,
    // the content the run fills, and back to Start when the run ends, unless the user moved it
    // meanwhile.
    const bool keyboardRun = busy && m_startButton->button()->hasFocus();
    // Focus moves to the log before Start is hidden, so Qt never gets to pass it along the chain
    // itself.
    if (keyboardRun)
        m_logViewer->list()->setFocus(Qt::OtherFocusReason);
    m_startButton->setVisible(!busy);
    m_startButton->setDisabledFlag(!valid || busy);
    if (keyboardRun) {
        m_focusStart = FocusStart::afterRun;
        // Recorded after the hide, this is where the focus now rests; focusStartWhenReady()
        // compares against it to tell whether the user moved it.
        m_focusWhileBusy = QApplication::focusWidget();
    }
    // Called on every refresh so a pending request is honoured as soon as Start is visible and
    // enabled again.
    focusStartWhenReady();
}

void WorkerRunnerView::focusStartWhenReady()
{
    QAbstractButton* start = m_startButton->button();
    // The request stays pending while the view or Start is hidden or disabled; event() retries on
    // Show and EnabledChange.
    if (m_focusStart == FocusStart::no || !isVisible() || !start->isVisible() || !start->isEnabled())
        return;
    const QWidget* focus = QApplication::focusWidget();
    // After a keyboard run, if the user tabbed elsewhere, focus differs and Start does not take
    // it. If the recorded widget was deleted, the QPointer is null and any focus counts as moved.
    // A firstTime request skips this check.
    const bool movedByUser = m_focusStart == FocusStart::afterRun && focus && focus != m_focusWhileBusy;
    // Consumed whether or not focus is taken, so each request acts only once.
    m_focusStart = FocusStart::no;
    if (!movedByUser)
        start->setFocus(Qt::OtherFocusReason);
}

void WorkerRunnerView::applyTheme()
{
    const ThemeData& theme = Theme::of(this);
    const QColor primary = toColor(theme.colorScheme.primary);
    // The casts hold because the constructor created these three members as RoundedBox.
    static_cast<RoundedBox*>(m_panel)->setBorder(primary);
    static_cast<RoundedBox*>(m_logArea)->setFill(toColor(theme.dialogBackgroundColor));
    QPalette linePalette = m_line->palette();
    linePalette.setColor(QPalette::Window, primary);
    m_line->setPalette(linePalette);
    QColor bar = primary;
    bar.setAlphaF(0.28f);
    static_cast<RoundedBox*>(m_footerBar)->setFill(bar);
    m_trail->setColor(toColor(theme.colorScheme.onSecondary));
}

bool WorkerRunnerView::event(QEvent* event)
{
    const bool handled = refreshAfter(
        event, KSRefreshOn::theme, [&] { return KSStatefulWidgetView<WorkerRunnerController>::event(event); },
        [this] { applyTheme(); });
    // Show and EnabledChange are when Start may first become focusable, so a pending focus request
    // is retried here.
    if (event->type() == QEvent::Show || event->type() == QEvent::EnabledChange)
        focusStartWhenReady();
    return handled;
}

void WorkerRunnerView::ON_Start()
{
    // The form provider is read at press time rather than cached, so each Start submits the
    // current form.
    state().ON_Process(state().readForm()(m_runner), read<QueueProvider>(m_runner));
}

} // namespace ks
