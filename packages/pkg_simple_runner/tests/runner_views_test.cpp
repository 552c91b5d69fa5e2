/*
 * Widget tests for the runner frame's views: the progress card's visible parts, texts,
 * accessibility and spoken updates, the step trail's line wrapping, the header and footer built
 * from providers, and the footer bar's layout and click mask. Most tests drive a widget directly
 * through setProgress or setItems and read its parts back. The header and footer tests build a
 * HeaderHost whose provider tree supplies the builders, the models and the busy flag. Spoken
 * updates depend on timing, so they are driven by FakeTimers passed in through setTimers, and no
 * real time passes.
 */
#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/providers/busy_provider.h"
#include "pkg_simple_runner/vo/footer_widgets_builder.h"
#include "pkg_simple_runner/vo/header_widgets_builder.h"
#include "pkg_simple_runner/widgets/header_widgets.h"
#include "pkg_simple_runner/widgets/step_trail.h"
#include "pkg_simple_runner/widgets/worker_progress.h"

#include "pkg_widgets/common/ks_build_version_text.h"
#include "pkg_widgets/common/ks_text.h"

#include "pkg_dark_mode/models/ks_dark_mode_model.h"
#include "pkg_dark_mode/widgets/ks_dark_mode_toggle_button.h"
#include "pkg_locale/l10n/pkg_locale_text.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_locale/widgets/ks_locale_picker.h"
#include "pkg_state_management/exceptions/provider_not_found_exception.h"
#include "pkg_state_management/ks_multi_provider.h"

#include "ks_platform/microtasks.h"
#include "ks_platform_qt/localizations.h"
#include "ks_testing_qt/fake_timers.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

using namespace ks;

TEST(WorkerProgress, ShowsOnlyThePartsItsCountersCallFor)
{
    // Each row gives the counters and message passed to setProgress, then which parts must be
    // visible afterwards.
    struct Case
    {
        int total, current, totalSecondary, currentSecondary;
        std::optional<std::string> message;
        bool showsMessage, showsSecondaryCounter, showsSecondaryBar, showsMainCounter;
    };
    // Row one, all ones, shows only the main bar. Rows three and four differ only in
    // totalSecondary: at 4999 the secondary counter shows, at 5000 it hides while the bar stays.
    // Row five shows that negative secondary counters still show the bar and an empty message
    // still shows the label.
    const Case cases[] = {
        {1, 1, 1, 1, std::nullopt, false, false, false, false},
        {3, 1, 2, 1, std::string("a.pdf"), true, true, true, true},
        {3, 2, 4999, 7, std::nullopt, false, true, true, true},
        {3, 2, 5000, 7, std::nullopt, false, false, true, true},
        {2, 2, -1, -1, std::string(""), true, false, true, true},
    };
    WorkerProgress card;
    card.show();
    for (const Case& c : cases) {
        card.setProgress(c.total, c.current, c.totalSecondary, c.currentSecondary, c.message);
        // totalSecondary differs in every row, so it names the failing case in the message.
        const std::string name = std::to_string(c.totalSecondary);
        EXPECT_EQ(card.messageLabel()->isVisible(), c.showsMessage) << name;
        EXPECT_EQ(card.secondaryCounter()->isVisible(), c.showsSecondaryCounter) << name;
        EXPECT_EQ(card.secondaryBar()->isVisible(), c.showsSecondaryBar) << name;
        EXPECT_EQ(card.mainCounter()->isVisible(), c.showsMainCounter) << name;
        EXPECT_TRUE(card.mainBar()->isVisible()) << name;
        // The card's width stays at kWidth whichever parts show.
        EXPECT_EQ(card.width(), WorkerProgress::kWidth);
    }
    card.setProgress(4, 1, 8, 2, std::string("b.pdf"));
    EXPECT_EQ(card.mainCounter()->text(), "1 / 4");
    EXPECT_EQ(card.secondaryCounter()->text(), "2 / 8");
    EXPECT_EQ(card.messageLabel()->text(), "b.pdf");
    // 1 of 4 and 2 of 8 are both a share of 0.25.
    EXPECT_DOUBLE_EQ(*card.mainBar()->share(), 0.25);
    EXPECT_DOUBLE_EQ(*card.secondaryBar()->share(), 0.25);
    EXPECT_EQ(card.mainBar()->size(), QSize(358, 10));
    // With both secondary counters negative, the share is empty instead of a number.
    card.setProgress(1, 1, -3, -2, std::nullopt);
    EXPECT_FALSE(card.secondaryBar()->share().has_value()) << "both negative: a moving fill";
}

// Screen readers read the card as a group named "Progress" whose description is what it shows, with
// the two bars as progress bars with their values; the names follow the window's language.
TEST(WorkerProgress, ScreenReadersReadItsTextsAndTheBarsValues)
{
    QWidget window;
    auto* scope = new Localizations(&window, QLocale("en_US"), {SimpleRunnerText::delegate()});
    auto* card = new WorkerProgress(&window);
    window.show();
    card->setProgress(4, 1, 8, 2, std::string("b.pdf"));
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "Progress");
    // The description joins the visible texts, message, then secondary counter, then main counter,
    // with comma and space between them.
    EXPECT_EQ(group->text(QAccessible::Description), "b.pdf, 2 / 8, 1 / 4");

    const auto bar = [](ProgressLine* line) { return QAccessible::queryAccessibleInterface(line); };
    QAccessibleInterface* main = bar(card->mainBar());
    QAccessibleInterface* secondary = bar(card->secondaryBar());
    EXPECT_EQ(main->role(), QAccessible::ProgressBar);
    EXPECT_EQ(main->text(QAccessible::Name), "Overall progress");
    EXPECT_EQ(secondary->text(QAccessible::Name), "Step progress");
    // indexOfChild returns -1 for an interface that is not a child, so a non-negative index shows
    // the bar belongs to the group.
    EXPECT_EQ(group->indexOfChild(main) >= 0, true) << "the bars are the card's children";
    ASSERT_NE(main->valueInterface(), nullptr);
    EXPECT_EQ(main->valueInterface()->currentValue().toInt(), 1);
    EXPECT_EQ(main->valueInterface()->maximumValue().toInt(), 4);
    EXPECT_EQ(main->valueInterface()->minimumValue().toInt(), 0);
    EXPECT_EQ(main->text(QAccessible::Value), "1 / 4");
    EXPECT_EQ(secondary->valueInterface()->currentValue().toInt(), 2);
    EXPECT_EQ(secondary->valueInterface()->maximumValue().toInt(), 8);

    // Hidden parts are left out; a bar that only moves is busy and tells no value.
    card->setProgress(1, 1, -3, -2, std::nullopt);
    // Once no message and no secondary counter are shown, nothing visible is left to read, so the
    // description is empty.
    EXPECT_EQ(group->text(QAccessible::Description), "");
    EXPECT_TRUE(secondary->state().busy);
    EXPECT_EQ(secondary->text(QAccessible::Value), "");
    EXPECT_FALSE(main->state().busy);

    scope->setLocale(QLocale("nl_NL"));
    // The language change reaches the card later, so the test lets the event loop run for up to
    // 5000 ms until the Dutch name appears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return group->text(QAccessible::Name) == "Voortgang"; }, 5000))
        << group->text(QAccessible::Name).toStdString();
    EXPECT_EQ(main->text(QAccessible::Name), "Totale voortgang");
}

// While the card shows, screen readers are told in words how far the run is and what each bar
// counts, in the window's language: as soon as something is counted or a new step begins, then at
// most every kSpokenEvery, the latest count, and only when it changed. The bars' values are read when asked
// for, each change not told by itself (a reader spoke it as a bare share, the two bars in turn).
TEST(WorkerProgress, ReadersAreToldWhatEachBarCountsAtAReadersPace)
{
    // Records what screen readers would be told. FakeTimers stands in for real timers, so only
    // advance moves time.
    ks::testing::ScreenReaderEvents heard;
    ks::testing::FakeTimers timers;
    QWidget window;
    auto* scope = new Localizations(&window, QLocale("en_US"), {SimpleRunnerText::delegate()});
    auto* card = new WorkerProgress(&window);
    card->setTimers(timers.factory());
    window.show();
    // Nothing counted yet.
    card->setProgress(1, 1, 1, 1, std::nullopt);
    // One of one on both bars counts as nothing counted, so nothing is spoken.
    EXPECT_EQ(heard.notificationsShown(), QStringList());

    card->setProgress(12, 3, 20, 5, std::string("a.pdf"));
    // 3 of 12 and 5 of 20 are both 25 percent.
    QStringList expected{"Overall progress: 3 of 12, 25 percent. Step progress: 5 of 20, 25 percent"};
    EXPECT_EQ(heard.notificationsShown(), expected);
    card->setProgress(12, 4, 20, 6, std::string("b.pdf"));
    card->setProgress(12, 4, 20, 7, std::string("c.pdf"));
    // Two updates within the pace interval are held back.
    EXPECT_EQ(heard.notificationsShown(), expected) << "not before its time";
    timers.advance(WorkerProgress::kSpokenEvery - std::chrono::milliseconds(1));
    EXPECT_EQ(heard.notificationsShown(), expected);
    // When the interval ends, only the latest counts are spoken: 4 of 12 is 33.3, written as 33,
    // and 7 of 20 is 35 percent.
    timers.advance(std::chrono::milliseconds(1));
    expected << "Overall progress: 4 of 12, 33 percent. Step progress: 7 of 20, 35 percent";
    EXPECT_EQ(heard.notificationsShown(), expected) << "the latest, once its time came";
    timers.advance(WorkerProgress::kSpokenEvery * 3);
    EXPECT_EQ(heard.notificationsShown(), expected) << "nothing changed, nothing told";

    // A step too long to count on the card: its share alone; no step: the overall count alone.
    card->setProgress(12, 5, 5000, 2000, std::nullopt);
    expected << "Overall progress: 5 of 12, 41 percent. Step progress: 40 percent";
    EXPECT_EQ(heard.notificationsShown(), expected);
    // Advancing a full interval lets the next change speak at once. With 0 of 0 in the step, only
    // the overall 6 of 12, 50 percent, is told.
    timers.advance(WorkerProgress::kSpokenEvery);
    card->setProgress(12, 6, 0, 0, std::nullopt);
    expected << "Overall progress: 6 of 12, 50 percent";
    EXPECT_EQ(heard.notificationsShown(), expected);

    // A new step, named as the trail shows it, is told at once, whatever the pace; within it, the
    // pace holds.
    QString step = "Validate";
    // The step reader supplies the step name that begins the announcement when a new step starts.
    card->setStepReader([&step] { return step; });
    // Spoken at once although no time was advanced, because a new step began; 1 of 6 is 16.67,
    // written as 16.
    card->setProgress(6, 1, 0, 0, std::nullopt);
    expected << "Validate. Overall progress: 1 of 6, 16 percent";
    EXPECT_EQ(heard.notificationsShown(), expected);
    // The same step within the interval is held back.
    card->setProgress(6, 2, 0, 0, std::nullopt);
    EXPECT_EQ(heard.notificationsShown(), expected);

    // Hidden between runs, nothing is told; shown again, the next run is told from its start, at
    // once.
    card->hide();
    card->setProgress(12, 7, 0, 0, std::nullopt);
    // Even after the pace interval has run, a hidden card tells nothing.
    timers.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(heard.notificationsShown(), expected);
    scope->setLocale(QLocale("nl_NL"));
    // Delivers the posted language-change events now, so the card uses Dutch before it is shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    step = "Metadata";
    card->setProgress(4, 1, 8, 2, std::nullopt);
    // Showing the card again tells the run from its start at once, with the step name from the
    // reader, in Dutch.
    card->show();
    expected << "Metadata. Totale voortgang: 1 van 4, 25 procent. Voortgang van de stap: 2 van 8, 25 procent";
    EXPECT_EQ(heard.notificationsShown(), expected);

    // No ValueChanged event was sent at all: bar values are read when asked for, not pushed.
    const bool valuesTold = std::any_of(heard.events().begin(), heard.events().end(),
                                        [](const auto& event) { return event.type == QAccessible::ValueChanged; });
    EXPECT_FALSE(valuesTold);
}

// A run sends a progress message for every file: the card takes each as new texts and bars, and
// shows or hides a part, or changes its own size, only when a part comes or goes.
TEST(WorkerProgress, ShowsHidesAndResizesOnlyWhenAPartComesOrGoes)
{
    // Counts show and hide events of any watched widget, but resize events only for the card
    // itself.
    class Changes : public QObject
    {
    public:
        int count = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const auto type = event->type();
            // The boolean result adds 1 to count when the event matches and 0 otherwise.
            count += type == QEvent::ShowToParent || type == QEvent::HideToParent
                || (type == QEvent::Resize && qobject_cast<WorkerProgress*>(watched));
            return false;
        }
    };
    WorkerProgress card;
    card.show();
    card.setProgress(30, 1, 200, 1, std::string("file 1.pdf"));
    // Flushes the posted events from the first setProgress before the filters go in, so only later
    // changes are counted.
    QCoreApplication::sendPostedEvents();
    Changes changes;
    card.installEventFilter(&changes);
    for (QWidget* part : card.findChildren<QWidget*>())
        part->installEventFilter(&changes);

    // i / 10 + 1 moves the main counter from 1 up to 21 while the step runs from 2 to 200. A
    // message is always present, so no part comes or goes.
    for (int i = 2; i <= 200; ++i)
        card.setProgress(30, i / 10 + 1, 200, i, "file " + std::to_string(i) + ".pdf");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(card.messageLabel()->text(), "file 200.pdf");
    EXPECT_EQ(card.secondaryCounter()->text(), "200 / 200");
    EXPECT_EQ(card.mainCounter()->text(), "21 / 30");

    const int height = card.height();
    // A step of 1 of 1 and no message hide parts; that must show in the count and make the card
    // shorter.
    card.setProgress(30, 21, 1, 1, std::nullopt);
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(changes.count, 0);
    EXPECT_LT(card.height(), height) << "the hidden parts take no room";
}

TEST(StepTrail, WrapsItsStepsOntoLinesCentredAcrossTheWidth)
{
    StepTrail trail;
    trail.setItems(
        {{"Start", std::nullopt}, {"Data", std::nullopt}, {"Metadata", std::nullopt}, {"Ready", 0xFFDC3545}});
    const QFontMetrics metrics = trail.fontMetrics();
    // The one-line width is the four labels side by side plus one chevron between each pair, three
    // in all, with no other gaps.
    const int oneLine = trail.sizeHint().width();
    EXPECT_EQ(oneLine, metrics.horizontalAdvance("StartDataMetadataReady") + 3 * StepTrail::kChevronSize);

    // Wide enough: one line, centred.
    auto pieces = trail.layoutFor(oneLine + 100);
    ASSERT_EQ(pieces.size(), 7u);
    EXPECT_EQ(pieces.front().rect.left(), 50);
    EXPECT_EQ(pieces.back().rect.right() + 1, oneLine + 50);
    // A line is as tall as the larger of the font height and the chevron size.
    EXPECT_EQ(trail.heightForWidth(oneLine + 100), std::max(metrics.height(), StepTrail::kChevronSize));

    // Narrower: the last step goes onto a second line, centred on its own.
    const int narrow = oneLine - metrics.horizontalAdvance("Ready") + 2;
    pieces = trail.layoutFor(narrow);
    EXPECT_GT(pieces.back().rect.top(), pieces.front().rect.top());
    EXPECT_EQ(pieces.back().item, 3);
    EXPECT_EQ(pieces.back().rect.left(), (narrow - metrics.horizontalAdvance("Ready")) / 2);
    EXPECT_EQ(trail.heightForWidth(narrow), 2 * std::max(metrics.height(), StepTrail::kChevronSize));
}

namespace
{

// A part of the frame's tree for the header and footer: busy flag, locale and dark-mode models,
// header and footer builders, the locale package's texts.
struct HeaderHost
{
    HeaderHost(bool withFooter = true)
    {
        // The busy provider hands out the host's own flag, so tests can change it and watch the
        // views react.
        std::vector<KSProviderBase> providers{
            KSProvider<BusyProvider>([this](QObject*) { return busy; }, false),
            KSProvider<KSLocaleModel>([](QObject*) { return std::make_shared<KSLocaleModel>(); }, true),
            KSProvider<KSDarkModeModel>([](QObject*) { return std::make_shared<KSDarkModeModel>(); }, true),
            KSProvider<HeaderWidgetsBuilder>(
                [](QObject*) {
                    return std::make_shared<HeaderWidgetsBuilder>([](QWidget*) { return new QLabel("mine"); });
                },
                false),
        };
        // Passing false leaves out the footer builder, so footerWidgets finds none.
        if (withFooter) {
            providers.push_back(KSProvider<FooterWidgetsBuilder>(
                [](QObject*) {
                    return std::make_shared<FooterWidgetsBuilder>([](QWidget*) { return new QLabel("footer"); });
                },
                false));
        }
        KSMultiProvider(std::move(providers)).attachTo(&window);
        new Localizations(&window, QLocale("en_US"), {PkgLocaleText::delegate()});
        new QVBoxLayout(&window);
    }

    QWidget window;
    std::shared_ptr<BusyProvider> busy = std::make_shared<BusyProvider>();
};

} // namespace

TEST(HeaderWidgets, TheApplicationsViewThePickerThatRestsWhileBusyAGapAndTheToggle)
{
    HeaderHost host;
    // Three views: the application's header group, a 20 px gap and the dark-mode toggle.
    const auto views = headerWidgets();
    ASSERT_EQ(views.size(), 3u);
    for (QWidget* view : views)
        host.window.layout()->addWidget(view);
    host.window.show();

    auto* group = qobject_cast<HeaderGroup*>(views[0]);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(qobject_cast<QLabel*>(group->headerView()), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(group->headerView())->text(), "mine");
    ASSERT_NE(group->localePicker(), nullptr);
    EXPECT_EQ(group->localePicker()->cookieName(), "userlocale");
    EXPECT_FALSE(group->localePicker()->disabled());
    EXPECT_EQ(views[1]->width(), 20);
    auto* toggle = qobject_cast<KSDarkModeToggleButton*>(views[2]);
    ASSERT_NE(toggle, nullptr);

    // The picker follows the busy flag once microtasks have been drained.
    host.busy->setBusy(true);
    Microtasks::drain();
    EXPECT_TRUE(group->localePicker()->disabled());
    host.busy->setBusy(false);
    Microtasks::drain();
    EXPECT_FALSE(group->localePicker()->disabled());
}

TEST(FooterWidgets, TwoViewsAtTheBottomCornersAndAClearFailureWithoutABuilder)
{
    HeaderHost host;
    host.window.setWindowTitle("KORVEL - shop duplicates (Tessel 3.0)");
    // A single footer part, 20 px from the left and right edges and 10 px from the bottom, with no
    // top offset.
    const auto footer = footerWidgets(&host.window);
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(footer[0].position.left, 20);
    EXPECT_EQ(footer[0].position.right, 20);
    EXPECT_EQ(footer[0].position.bottom, 10);
    EXPECT_FALSE(footer[0].position.top);
    auto* bar = qobject_cast<FooterBar*>(footer[0].widget);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(qobject_cast<KSBuildVersionText*>(bar->right())) << "the build version at the right";
    // Only direct child labels of the left side are checked; the application's footer view must be
    // the last of them.
    const auto labels = bar->left()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.back()->text(), "footer") << "the application's footer view comes last";
    // The test deletes the returned widgets itself.
    for (const auto& part : footer)
        delete part.widget;

    HeaderHost without(false);
    // Without a FooterWidgetsBuilder, footerWidgets throws ProviderNotFoundException naming the
    // missing type.
    try {
        footerWidgets(&without.window);
        FAIL() << "no footer builder";
    } catch (const ProviderNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Provider not found: FooterWidgetsBuilder");
    }
}

TEST(FooterBar, TheRightTextGivesWayBeforeItMeetsTheLeftAndOnlyTheTwoTakeClicks)
{
    QWidget page;
    auto* left = new QWidget;
    left->setFixedSize(150, 24);
    // The elide option lets the long build text shrink on one line instead of wrapping.
    auto* right
        = new KSText("Build 2025-01-07 - 10:56:09 • Revision 27338 • Version 0.0.12", KSText::Options{.elide = true});
    auto* bar = new FooterBar(left, right, &page);
    page.show();
    // Two wide widths and 400 px, where the right text must shrink to keep kLeastGap after the
    // left side's right edge.
    for (const int width : {1240, 984, 400}) {
        bar->setGeometry(0, 0, width, 30);
        QCoreApplication::processEvents();
        EXPECT_LE(left->geometry().right() + FooterBar::kLeastGap, right->geometry().left()) << width;
        EXPECT_LE(right->geometry().right(), width - 1) << width;
        EXPECT_EQ(right->height(), right->sizeHint().height()) << "one line at " << width;
        // The page between the two takes the clicks there.
        EXPECT_TRUE(bar->mask().contains(left->geometry().center())) << width;
        EXPECT_TRUE(bar->mask().contains(right->geometry().center())) << width;
        // A point 10 px to the right of the left part, in the gap, lies outside the mask, so
        // clicks there go to the page below.
        EXPECT_FALSE(bar->mask().contains(QPoint(left->geometry().right() + 10, 15))) << width;
    }
    EXPECT_LT(right->width(), right->sizeHint().width()) << "elided at 400";
}
