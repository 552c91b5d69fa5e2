/*
 * Tests the page scaffold through its public calls: the app bar stacked over the body, refreshing
 * when the scaffold model notifies, failing without a model in the tree, notices that queue, time
 * out, take a colour or the theme's, and move out of the focused control's way, Escape dismissal,
 * and toasts with their entrance animation. The fixture hands the window a provider of one shared
 * model, lays the page out to fill an 800 by 600 window, and gives the window's notice area fake
 * timers, so a notice or toast ends only when the test advances them.
 */
#include "pkg_application_scaffold/models/ks_scaffold_model.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_scaffold.h"

#include "pkg_widgets/common/ks_text.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_state_management/ks_provider.h"
#include "pkg_themes/services/theme_applier.h"
#include "pkg_themes/utils/theme_colors.h"

#include "ks_platform/microtasks.h"
#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/fake_animation_clock.h"
#include "ks_testing_qt/fake_timers.h"
#include "ks_testing_qt/keys.h"
#include "ks_testing_qt/screen_reader_events.h"
#include "ks_testing_qt/system_keyboard.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;
using ks::KSNoticeArea;
using ks::KSScaffold;

namespace
{

// Explicit notice background; the tests compare a grabbed pixel of the bar with it exactly.
const QColor kRed = QColor::fromRgba(0xFFDC3545);

// A window with the scaffold model in its tree and a page in it.
class ScaffoldTest : public ::testing::Test
{
protected:
    // Installed as the notice area's timer factory in SetUp, so durations elapse only through
    // advance, and pending() counts live timers.
    ks::testing::FakeTimers timers;
    // The provider returns this same instance, so notifyListeners here reaches the page.
    std::shared_ptr<ks::KSScaffoldModel> model = std::make_shared<ks::KSScaffoldModel>();
    QWidget window;
    KSScaffold* page = nullptr;

    void SetUp() override
    {
        // Attached to the window, not the page, so the page finds the model among its ancestors.
        ks::KSProvider<ks::KSScaffoldModel>([this](QObject*) { return model; }, false).attachTo(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new KSScaffold(new ks::KSAppBar(new ks::KSText("Title")), new QWidget);
        layout->addWidget(page);
        // Every expected geometry follows from this size: a bottom edge of 599, a width of 800, a
        // third of the height at 200.
        window.resize(800, 600);
        window.show();
        // of() returns the window's area, creating it as a direct child if there is none; area()
        // and noticeText() go through the page, which shares this window, so they reach the same
        // area.
        KSNoticeArea::of(&window).setTimerFactory(timers.factory());
    }

    KSNoticeArea& area() { return KSNoticeArea::of(page); }

    QString noticeText() const
    {
        auto* text = qobject_cast<ks::KSText*>(KSNoticeArea::of(page).currentNoticeContent());
        return text ? text->text() : QString("<none>");
    }
};

// With no toolbarHeight in the theme the bar is 56 high and the body takes the other 544. The
// second render comes only after the microtask drain, so a notification is handled deferred, not
// at once.
TEST_F(ScaffoldTest, StacksTheAppBarOverTheBodyAndRefreshesWhenTheModelNotifies)
{
    EXPECT_EQ(page->appBar()->geometry(), QRect(0, 0, 800, 56));
    EXPECT_EQ(page->body()->geometry(), QRect(0, 56, 800, 600 - 56));
    EXPECT_EQ(page->renderCount(), 1);
    model->notifyListeners();
    ks::Microtasks::drain();
    EXPECT_EQ(page->renderCount(), 2);
}

// No fixture here: nothing provides the model, so showing the page must report exactly one
// uncaught error.
TEST(KSScaffoldWithoutModel, FailsToShowWithoutAScaffoldModelInTheTree)
{
    ks::testing::UncaughtCapture uncaught;
    KSScaffold page(new ks::KSAppBar(new ks::KSText("Title")), new QWidget);
    page.show();
    ASSERT_EQ(uncaught.messages().size(), 1u);
    EXPECT_EQ(uncaught.messages()[0], "Provider not found: KSScaffoldModel");
}

// The markup stays literal because the content's text format is plain. The bar sits at the bottom
// (599 = 600 - 1), is at least the 48 minimum high, and pixel (2, 2) lies in its padding, so it
// shows the background, not text. 4999 ms leaves it up; the next 1 ms ends it.
TEST_F(ScaffoldTest, ANoticeShowsItsTextAtTheBottomInItsColourForItsTime)
{
    KSScaffold::showNotice(page, "Error: <b>not bold</b>", kRed, 5s);
    QWidget* bar = area().currentNotice();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(noticeText(), "Error: <b>not bold</b>");
    EXPECT_EQ(qobject_cast<ks::KSText*>(area().currentNoticeContent())->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->geometry().bottom(), 599);
    EXPECT_EQ(bar->width(), 800);
    EXPECT_GE(bar->height(), 48);
    EXPECT_EQ(bar->grab().toImage().pixelColor(2, 2), kRed);

    timers.advance(4999ms);
    EXPECT_EQ(noticeText(), "Error: <b>not bold</b>");
    timers.advance(1ms);
    EXPECT_EQ(area().currentNotice(), nullptr);
}

// The second notice's 3 s start only when the first leaves at 2 s, so it ends at 5 s in total.
TEST_F(ScaffoldTest, NoticesWaitTheirTurnAndClearingDropsThemAll)
{
    KSScaffold::showNotice(page, "first", std::nullopt, 2s);
    KSScaffold::showNotice(page, "second", std::nullopt, 3s);
    EXPECT_EQ(noticeText(), "first");
    EXPECT_EQ(area().waitingNotices(), 1);
    timers.advance(2s);
    EXPECT_EQ(noticeText(), "second");
    timers.advance(2999ms);
    EXPECT_EQ(noticeText(), "second");
    timers.advance(1ms);
    EXPECT_EQ(area().currentNotice(), nullptr);

    KSScaffold::showNotice(page, "a");
    KSScaffold::showNotice(page, "b");
    // Clearing hides the current notice, stops its timer and drops the waiting ones, so nothing is
    // pending afterwards.
    KSScaffold::clearNotices(page);
    EXPECT_EQ(area().currentNotice(), nullptr);
    EXPECT_EQ(area().waitingNotices(), 0);
    EXPECT_EQ(timers.pending(), 0);
    // A new notice after clearing shows at once, with the default time.
    KSScaffold::showNotice(page, "Ready...");
    EXPECT_EQ(noticeText(), "Ready...");
    timers.advance(KSNoticeArea::kDefaultNoticeDuration);
    EXPECT_EQ(area().currentNotice(), nullptr);
}

TEST_F(ScaffoldTest, WithoutAColourANoticeTakesTheThemesNoticeColours)
{
    // The theme is applied application-wide, so the test puts standard light back at its end for
    // the tests after it.
    ks::ThemeData theme = ks::ThemeData::standardLight();
    theme.snackBarTheme.backgroundColor = ks::argb(0xFF3F51B5);
    theme.snackBarTheme.contentTextStyle = ks::TextStyle{.fontSize = 12.0, .color = ks::argb(0xFFFFFFFF)};
    ks::ThemeApplier::apply(theme);
    KSScaffold::showNotice(page, "Ready...");
    QWidget* bar = area().currentNotice();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->grab().toImage().pixelColor(2, 2), QColor::fromRgba(0xFF3F51B5));
    QWidget* text = area().currentNoticeContent();
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(text->font().pixelSize(), 12);
    ks::ThemeApplier::apply(ks::ThemeData::standardLight());
}

// The area and the parked content belong to the window, so deleting the page leaves the notice and
// its timer running.
TEST_F(ScaffoldTest, ANoticeOutlivesThePageItWasShownFrom)
{
    KSScaffold::showNotice(page, "brew is outdated", kRed, 5s);
    delete page;
    page = nullptr;
    EXPECT_EQ(qobject_cast<ks::KSText*>(KSNoticeArea::of(&window).currentNoticeContent())->text(), "brew is outdated");
    timers.advance(5s);
    EXPECT_EQ(KSNoticeArea::of(&window).currentNotice(), nullptr);
}

// A window with buttons to hold the focus: one in the window's bottom strip, as the footer's are,
// and one higher up.
class NoticeFocusTest : public ScaffoldTest
{
protected:
    // The window must be active for setFocus to give focus and send focusChanged, which re-places
    // the notice.
    void SetUp() override
    {
        ScaffoldTest::SetUp();
        high = button("high", QRect(10, 100, 80, 30));
        // y 560 to 589 lies inside the 48 high bar at the bottom, 552 to 599.
        low = button("low", QRect(10, 560, 80, 30));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        high->setFocus();
    }

    QPushButton* button(const char* name, const QRect& where)
    {
        auto* control = new QPushButton(QString::fromLatin1(name), &window);
        control->setGeometry(where);
        control->show();
        return control;
    }

    // The control with the focus mark's reach (2 + 2) round it.
    static QRect marked(const QWidget* control) { return control->geometry().adjusted(-4, -4, 4, 4); }

    QPushButton* high = nullptr;
    QPushButton* low = nullptr;
};

TEST_F(NoticeFocusTest, ANoticeLeavesTheControlWithTheFocusFreeAndTakesTheWholeWidthAgainAfterIt)
{
    ks::testing::ScreenReaderEvents reader;
    KSScaffold::showNotice(page, "Ready...", std::nullopt, 15s);
    QWidget* bar = area().currentNotice();
    ASSERT_NE(bar, nullptr);
    const QRect whole = bar->geometry();
    EXPECT_EQ(whole.bottom(), 599);
    EXPECT_EQ(whole.width(), 800);

    // Beside a control at the bottom, on its wider side.
    low->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(area().currentNotice(), bar);
    // low marked is x 6 to 93; the right side, 800 - 94 = 706, is at least half of 800, so the bar
    // runs from x 94 to the right edge.
    EXPECT_EQ(bar->geometry(), QRect(QPoint(marked(low).right() + 1, whole.top()), whole.bottomRight()));
    high->setFocus(Qt::TabFocusReason);
    // high marked is y 96 to 133, clear of the bar, so the bar takes the whole width again.
    EXPECT_EQ(bar->geometry(), whole);
    // Above a control too wide to stand beside.
    auto* wide = button("wide", QRect(100, 560, 600, 30));
    wide->setFocus(Qt::TabFocusReason);
    // wide marked is x 96 to 703: 96 free on the left, 800 - 704 = 96 on the right, both under
    // 400, so the bar moves up until its bottom is 96 - 1 above the marked top, at y 555.
    EXPECT_EQ(bar->geometry(), whole.translated(0, marked(wide).top() - 1 - whole.bottom()));
    // Moving tells a reader nothing new: the notice showed once, and is showing still.
    const auto told = std::count_if(reader.events().begin(), reader.events().end(), [](const auto& event) {
        return event.role == QAccessible::Notification
            && (event.type == QAccessible::ObjectShow || event.type == QAccessible::ObjectHide);
    });
    EXPECT_EQ(told, 1);

    // A notice that comes while the focus is down there leaves it free from the start.
    low->setFocus(Qt::TabFocusReason);
    KSScaffold::clearNotices(page);
    // With the focus already on low, the first placement of the new bar is beside it.
    KSScaffold::showNotice(page, "Your feedback was not sent", kRed, 15s);
    ASSERT_NE(area().currentNotice(), nullptr);
    EXPECT_FALSE(area().currentNotice()->geometry().intersects(marked(low)));
    EXPECT_EQ(area().currentNotice()->geometry().bottom(), 599);
}

TEST_F(NoticeFocusTest, ATallViewWithTheFocusKeepsTheNoticeAcrossTheBottom)
{
    // A list that holds the focus: the notice covers its lower edge only, the rest stays in view.
    auto* tall = button("tall", QRect(0, 300, 800, 290));
    tall->setFocus(Qt::TabFocusReason);
    KSScaffold::showNotice(page, "first", std::nullopt, 15s);
    ASSERT_NE(area().currentNotice(), nullptr);
    EXPECT_EQ(area().currentNotice()->geometry().bottom(), 599);
    EXPECT_EQ(area().currentNotice()->geometry().width(), 800);
}

TEST_F(NoticeFocusTest, EscapeDismissesTheNoticeOnShowAndLeavesTheFocusWhereItIs)
{
    using ks::testing::press;
    for (const char* text : {"a", "b", "c", "d", "e"})
        KSScaffold::showNotice(page, QString::fromLatin1(text), std::nullopt, 15s);
    low->setFocus(Qt::TabFocusReason);
    // The window's filter takes Escape, drops "a", shows "b", and the focus stays on low.
    press(Qt::Key_Escape);
    EXPECT_EQ(noticeText(), "b");
    EXPECT_EQ(QApplication::focusWidget(), low);
    // Only the keypad modifier is ignored, so Shift+Escape passes the filter untouched.
    press(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(noticeText(), "b") << "Shift+Escape is not Escape";

    // Held down, Escape dismisses one notice, however the window system sends its repeats, also
    // while a screen reader's bridge hands the keys on.
    ks::testing::SystemKeyboard keyboard;
    // For each way the harness delivers the held key, the first callback resets to three notices
    // and the second checks that only "first" went: auto-repeats are consumed by the filter but
    // dismiss nothing.
    keyboard.holdEachWay(
        Qt::Key_Escape, 3,
        [&] {
            KSScaffold::clearNotices(page);
            for (const char* text : {"first", "second", "third"})
                KSScaffold::showNotice(page, QString::fromLatin1(text), std::nullopt, 15s);
        },
        [&] {
            EXPECT_EQ(noticeText(), "second");
            EXPECT_EQ(QApplication::focusWidget(), low);
        });

    // A control that uses Escape keeps it.
    class UsesEscape : public QPushButton
    {
    public:
        using QPushButton::QPushButton;
        int escapes = 0;

    protected:
        void keyPressEvent(QKeyEvent* event) override
        {
            if (event->key() != Qt::Key_Escape)
                return QPushButton::keyPressEvent(event);
            ++escapes;
            // Accepted here, Escape never propagates to the window, so the notice stays.
            event->accept();
        }
    };
    auto* own = new UsesEscape(QStringLiteral("own"), &window);
    own->setGeometry(200, 100, 80, 30);
    own->show();
    own->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Escape);
    EXPECT_EQ(own->escapes, 1);
    EXPECT_EQ(noticeText(), "second");
}

TEST_F(ScaffoldTest, AToastEntersWithItsAnimationAndLeavesAfterItsTime)
{
    ks::testing::FakeAnimationClock animations;
    auto* content = new QWidget;
    content->setFixedSize(200, 40);
    ks::KSToastOptions options;
    options.duration = 6s;
    options.position = Qt::AlignTop | Qt::AlignHCenter;
    // At t = 0 the frame is 20 down at 0.2 opacity; at t = 1 it is at its place, opacity capped at
    // 1.
    options.animation = [](double t) { return ks::KSToastFrame{QPointF(0, (1 - t) * 20), std::min(1.0, 0.2 + t)}; };
    QWidget* toast = KSScaffold::showToast(page, content, options);
    ASSERT_NE(toast, nullptr);
    // Centred: (800 - 200) / 2 = 300; AlignTop gives y 0 plus the 20 offset.
    EXPECT_EQ(toast->geometry(), QRect(300, 20, 200, 40));
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(toast->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.2);
    animations.advance(KSNoticeArea::kToastAnimationTime / 2);
    EXPECT_GT(toast->geometry().top(), 0);
    EXPECT_LT(toast->geometry().top(), 20);
    animations.advance(KSNoticeArea::kToastAnimationTime / 2);
    EXPECT_EQ(toast->geometry(), QRect(300, 0, 200, 40));
    EXPECT_DOUBLE_EQ(effect->opacity(), 1.0);

    // A second toast that dismisses the others replaces it.
    auto* second = new QWidget;
    second->setFixedSize(100, 30);
    // dismissOthers ends the first toast and its timer before the second is added, so only the
    // second's 6 s remain.
    options.dismissOthers = true;
    QWidget* next = KSScaffold::showToast(page, second, options);
    EXPECT_EQ(area().toasts(), std::vector<QWidget*>{next});
    timers.advance(5999ms);
    EXPECT_EQ(area().toasts().size(), 1u);
    timers.advance(1ms);
    EXPECT_TRUE(area().toasts().empty());
}

} // namespace
