#include "pkg_widgets/common/ks_log_viewer.h"
#include "pkg_widgets/common/ks_log_viewer_list.h"
#include "pkg_widgets/common/ks_scroll_container.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"

#include "ks_platform/date_time.h"
#include "ks_platform/microtasks.h"
#include "ks_testing/log_capture.h"
#include "ks_testing/test_clock.h"
#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/fake_timers.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>

using namespace std::chrono_literals;
using ks::ErrorSeverity;
using ks::KSLogInfo;
using ks::KSLogViewer;

namespace
{

constexpr double kAll = std::numeric_limits<double>::infinity();

// Runs what a turn of the event loop would: the store's and the viewer's microtasks, then the
// viewer's refresh.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        ks::Microtasks::drain();
        QCoreApplication::sendPostedEvents();
    }
}

// Pixels of `image` inside `area` within a small distance of `color`.
int pixelsNear(const QImage& image, const QRect& area, const QColor& color)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                    + std::abs(pixel.blue() - color.blue())
                < 40)
                ++count;
        }
    return count;
}

class LogViewerTest : public ::testing::Test
{
protected:
    ks::testing::FakeTimers timers;
    ks::KSLogViewerStore store{timers.factory()};

    std::unique_ptr<KSLogViewer> makeViewer(double limit)
    {
        auto viewer
            = std::make_unique<KSLogViewer>(store, QMargins(10, 10, 10, 10), limit, std::nullopt, timers.factory());
        viewer->resize(900, 300);
        viewer->show();
        return viewer;
    }

    void add(int count, const std::string& prefix = "line ")
    {
        for (int i = 1; i <= count; ++i)
            store.actions().add(KSLogInfo(ErrorSeverity::info, prefix + std::to_string(i)));
        settle();
    }

    static std::vector<std::string> messages(const KSLogViewer& viewer)
    {
        std::vector<std::string> result;
        for (int row = 0; row < viewer.list()->rowCount(); ++row)
            result.push_back(viewer.list()->entry(row).message());
        return result;
    }
};

TEST_F(LogViewerTest, ShowsTimeAndMessageColouredBySeverityWithTheTimeAlwaysRed)
{
    auto viewer = makeViewer(kAll);
    store.actions().add(KSLogInfo(ErrorSeverity::error, "EEEEEEEEEEEEEEEEEEEE"));
    store.actions().add(KSLogInfo(ErrorSeverity::warning, "WWWWWWWWWWWWWWWWWWWW"));
    store.actions().add(KSLogInfo(ErrorSeverity::info, "IIIIIIIIIIIIIIIIIIII"));
    settle();
    const ks::KSLogViewerList& list = *viewer->list();
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.entry(0).message(), "EEEEEEEEEEEEEEEEEEEE");
    EXPECT_EQ(list.entry(0).time().size(), std::string("yyyy-mm-dd hh:mm:ss.mmm").size());

    const QImage image = list.viewport()->grab().toImage();
    // Each colour as it shows on the ground: itself where it reads, else the nearest shade that
    // does (on the light grey of the log all three turn darker).
    const QColor ground = ks::KSFocusMark::groundOf(&list);
    const QColor red = ks::readableOn(QColor::fromRgba(0xFFDC3545), ground, ks::kTextContrast);
    const QColor amber = ks::readableOn(QColor::fromRgba(0xFFFFC107), ground, ks::kTextContrast);
    const QColor blue = ks::readableOn(QColor::fromRgba(0xFF2196F3), ground, ks::kTextContrast);
    for (const QColor& colour : {red, amber, blue})
        EXPECT_GE(ks::contrastRatio(colour, ground), 4.5) << colour.name().toStdString();
    const struct
    {
        QColor message;
        QColor absent;
    } rows[] = {{red, blue}, {amber, red}, {blue, amber}};
    for (int row = 0; row < 3; ++row) {
        const QRect rect = list.rowRect(row);
        const QRect time(rect.left(), rect.top(), ks::KSLogViewerList::kTimeWidth, rect.height());
        const QRect message(rect.left() + ks::KSLogViewerList::kTimeWidth, rect.top(), list.messageWidth(),
                            rect.height());
        EXPECT_GT(pixelsNear(image, time, red), 10) << "time of row " << row;
        EXPECT_EQ(pixelsNear(image, time, amber) + pixelsNear(image, time, blue), 0) << "time of row " << row;
        EXPECT_GT(pixelsNear(image, message, rows[row].message), 10) << "message of row " << row;
        EXPECT_EQ(pixelsNear(image, message, rows[row].absent), 0) << "message of row " << row;
    }
}

TEST_F(LogViewerTest, BoldEntriesShowTheirMessageBoldAndTheirTimeNormal)
{
    // Both entries made in the same millisecond: their times read the same.
    const ks::testing::TestClock clock(ks::DateTime::local(2025, 1, 7, 10, 56, 9, 123).timePoint());
    auto viewer = makeViewer(kAll);
    store.actions().add(KSLogInfo(ErrorSeverity::info, "Bold and plain", true));
    store.actions().add(KSLogInfo(ErrorSeverity::info, "Bold and plain", false));
    settle();
    const ks::KSLogViewerList& list = *viewer->list();
    const QImage image = list.viewport()->grab().toImage();
    const QColor ground = ks::KSFocusMark::groundOf(&list);
    const QColor red = ks::readableOn(QColor::fromRgba(0xFFDC3545), ground, ks::kTextContrast);
    const QColor blue = ks::readableOn(QColor::fromRgba(0xFF2196F3), ground, ks::kTextContrast);
    auto ink = [&](int row, bool message) {
        const QRect rect = list.rowRect(row);
        const QRect cell = message
            ? QRect(rect.left() + ks::KSLogViewerList::kTimeWidth, rect.top(), list.messageWidth(), rect.height())
            : QRect(rect.left(), rect.top(), ks::KSLogViewerList::kTimeWidth, rect.height());
        return pixelsNear(image, cell, message ? blue : red);
    };
    ASSERT_EQ(list.entry(0).time(), list.entry(1).time());
    EXPECT_GT(ink(0, true), ink(1, true) * 5 / 4);
    // The same time in the same weight: the same ink.
    EXPECT_GT(ink(1, false), 0);
    EXPECT_EQ(ink(0, false), ink(1, false));
}

TEST_F(LogViewerTest, ALongMessageWrapsInsideItsCellAndTheRowGrows)
{
    auto viewer = makeViewer(kAll);
    store.actions().add(KSLogInfo(ErrorSeverity::info, "short"));
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "word" + std::to_string(i) + " ";
    store.actions().add(KSLogInfo(ErrorSeverity::info, longText));
    store.actions().add(KSLogInfo(ErrorSeverity::info, std::string(300, 'x')));
    settle();
    const ks::KSLogViewerList& list = *viewer->list();
    // 900 wide less 20 of padding and the scroll bar, less 230.
    EXPECT_EQ(list.messageWidth(), 900 - 20 - list.verticalScrollBar()->width() - 230);
    const int line = list.rowRect(0).height();
    EXPECT_GE(list.rowRect(1).height(), 3 * line);
    // A word longer than the cell breaks anywhere rather than running out of it.
    EXPECT_GE(list.rowRect(2).height(), 2 * line);
    EXPECT_EQ(list.rowRect(1).top(), list.rowRect(0).bottom() + 1);
    EXPECT_EQ(list.contentHeight(), 10 + line + list.rowRect(1).height() + list.rowRect(2).height() + 10);
}

TEST_F(LogViewerTest, ALimitShowsTheMostRecentEntriesOldestFirst)
{
    auto viewer = makeViewer(100);
    add(250);
    ASSERT_EQ(viewer->list()->rowCount(), 100);
    EXPECT_EQ(viewer->list()->entry(0).message(), "line 151");
    EXPECT_EQ(viewer->list()->entry(99).message(), "line 250");

    // Back to idle: the same viewer shows everything.
    viewer->setLimit(kAll);
    settle();
    EXPECT_EQ(viewer->list()->rowCount(), 250);
    EXPECT_EQ(viewer->list()->entry(0).message(), "line 1");
}

// Screen readers get the rows as list items: the message as the name, the time and, for errors and
// warnings, the kind as the description. An item stays the same while its row is shown and becomes
// invalid once its row makes way or the log is cleared.
TEST_F(LogViewerTest, ScreenReadersReadTheRowsAsListItems)
{
    auto viewer = makeViewer(3);
    store.actions().add(KSLogInfo(ErrorSeverity::error, "Error: no folder"));
    store.actions().add(KSLogInfo(ErrorSeverity::warning, "two names"));
    store.actions().add(KSLogInfo(ErrorSeverity::info, "# Metadata"));
    settle();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(viewer->list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Log");
    ASSERT_EQ(list->childCount(), 3);
    const std::string time = viewer->list()->entry(0).time();
    const std::pair<const char*, std::string> rows[] = {
        {"Error: no folder", time + ", Error"},
        {"two names", viewer->list()->entry(1).time() + ", Warning"},
        {"# Metadata", viewer->list()->entry(2).time()},
    };
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface* item = list->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), rows[row].first);
        EXPECT_EQ(item->text(QAccessible::Description).toStdString(), rows[row].second);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), row);
        EXPECT_EQ(list->child(row), item) << "the same item while the row is shown";
        EXPECT_EQ(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }

    // A fourth line pushes the first out: its item is gone, the others move up a place.
    QAccessibleInterface* first = list->child(0);
    QAccessibleInterface* second = list->child(1);
    const QAccessible::Id secondId = QAccessible::uniqueId(second);
    add(1, "fourth ");
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(list->indexOfChild(first), -1);
    EXPECT_EQ(list->indexOfChild(second), 0);
    EXPECT_EQ(list->child(0), QAccessible::accessibleInterface(secondId));
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), "fourth 1");

    // Cleared, no item stands for a line of the new log.
    QAccessibleInterface* last = list->child(2);
    store.actions().clear();
    add(1, "new ");
    EXPECT_FALSE(last->isValid());
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "new 1");
}

// While a run fills the log the list reads as busy, and a listening reader hears each change.
TEST_F(LogViewerTest, ScreenReadersHearTheListBusyWhileARunFillsIt)
{
    ks::testing::ScreenReaderEvents heard;
    auto viewer = makeViewer(kAll);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(viewer->list());
    ASSERT_NE(list, nullptr);
    const auto toldBusy = [&heard] {
        return std::count_if(heard.events().begin(), heard.events().end(), [](const auto& event) {
            return event.type == QAccessible::StateChanged && event.changed.busy && event.name == "Log";
        });
    };
    EXPECT_FALSE(list->state().busy);
    for (const bool busy : {true, true, false}) {
        viewer->list()->setBusy(busy);
        EXPECT_EQ(bool(list->state().busy), busy);
    }
    EXPECT_EQ(toldBusy(), 2) << "told once per change";
}

TEST_F(LogViewerTest, AChangeOfWidthKeepsTheTopRowAtTheTopOrTheViewAtTheEnd)
{
    // Every third message wraps, onto more lines the narrower the view.
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + " ";
    for (int i = 0; i < 600; ++i)
        store.actions().add(KSLogInfo(ErrorSeverity::info, "line " + std::to_string(i) + (i % 3 == 0 ? words : "")));
    settle();
    auto viewer = makeViewer(kAll);
    settle();
    const ks::KSLogViewerList& list = *viewer->list();
    QScrollBar* bar = viewer->scrollContainer()->verticalController();
    bar->setValue(list.rowRect(450).top());
    bar->setValue(list.rowRect(300).top());
    ASSERT_TRUE(viewer->scrollContainer()->isScrollToTopOffered());
    // A row part-way out of view comes to the top whole.
    bar->setValue(list.rowRect(300).top() + 3);
    const int rowHeight = list.rowRect(300).height();
    for (const int width : {700, 1300, 900}) {
        viewer->resize(width, 300);
        settle();
        EXPECT_EQ(list.rowAt(bar->value()), 300) << width;
        EXPECT_EQ(list.rowRect(300).top(), bar->value()) << width;
        // The user did not scroll: the prompt stays as it was.
        EXPECT_TRUE(viewer->scrollContainer()->isScrollToTopOffered()) << width;
    }
    EXPECT_EQ(list.rowRect(300).height(), rowHeight) << "measured again at the first width";

    bar->setValue(bar->maximum());
    for (const int width : {700, 1300}) {
        viewer->resize(width, 300);
        settle();
        EXPECT_EQ(bar->value(), bar->maximum()) << width;
        EXPECT_EQ(bar->maximum(), list.contentHeight() - list.viewport()->height()) << width;
        EXPECT_EQ(list.rowAt(bar->value() + list.viewport()->height() - 11), 599) << width;
    }
}

TEST_F(LogViewerTest, AViewerMadeOverAFilledStoreShowsItsEntriesWhenShown)
{
    add(3);
    KSLogViewer viewer(store, QMargins(10, 10, 10, 10), kAll, std::nullopt, timers.factory());
    ASSERT_EQ(viewer.list()->rowCount(), 3);
    viewer.resize(900, 300);
    viewer.show();
    const int line = viewer.list()->rowRect(0).height();
    EXPECT_GT(line, 8);
    EXPECT_EQ(viewer.list()->contentHeight(), 10 + 3 * line + 10);
}

TEST_F(LogViewerTest, AnEmptyStoreShowsNothingAndAClearEmptiesTheListWithoutScrolling)
{
    auto viewer = makeViewer(100);
    EXPECT_EQ(viewer->list()->rowCount(), 0);
    add(3);
    timers.advance(1s);
    store.actions().clear();
    settle();
    EXPECT_EQ(viewer->list()->rowCount(), 0);
    EXPECT_EQ(timers.pending(), 0);
}

TEST_F(LogViewerTest, WhileBusyABurstScrollsToTheBottomOnce200MsAfterItsLastEntry)
{
    auto viewer = makeViewer(100);
    QScrollBar* bar = viewer->scrollContainer()->verticalController();
    std::vector<int> jumps;
    QObject::connect(bar, &QScrollBar::valueChanged, [&](int value) { jumps.push_back(value); });
    for (int i = 0; i < 10; ++i) {
        add(5, "burst " + std::to_string(i) + " ");
        timers.advance(100ms);
    }
    // 100 ms after the last entry: nothing yet.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_TRUE(jumps.empty());
    timers.advance(99ms);
    EXPECT_TRUE(jumps.empty());
    timers.advance(1ms);
    EXPECT_EQ(jumps, std::vector<int>{bar->maximum()});
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(timers.pending(), 0);
}

TEST_F(LogViewerTest, WithoutALimitEntriesNeverScrollAndTheUsersPositionStays)
{
    auto viewer = makeViewer(kAll);
    add(60);
    QScrollBar* bar = viewer->scrollContainer()->verticalController();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(120);
    for (int i = 0; i < 10; ++i) {
        add(2, "more ");
        timers.advance(100ms);
    }
    timers.advance(1s);
    EXPECT_EQ(viewer->list()->rowCount(), 80);
    EXPECT_EQ(bar->value(), 120);
    EXPECT_EQ(timers.pending(), 0);
}

TEST_F(LogViewerTest, EndingTheViewerCancelsItsPendingScrollAndDropsDeliveriesAlreadyDue)
{
    auto viewer = makeViewer(100);
    add(1);
    EXPECT_EQ(timers.pending(), 1);
    viewer.reset();
    EXPECT_EQ(timers.pending(), 0);

    // An entry whose delivery is queued when the viewer ends reaches the store only.
    auto second = makeViewer(100);
    store.actions().add(KSLogInfo(ErrorSeverity::info, "late"));
    second.reset();
    settle();
    timers.advance(1s);
    EXPECT_EQ(store.fetchAll().size(), 2u);
}

TEST_F(LogViewerTest, TracesOnTheKSLogViewerLogger)
{
    ks::testing::LogCapture capture(ks::Level::INFO);
    auto viewer = makeViewer(100);
    add(1);
    store.actions().clear();
    settle();
    EXPECT_EQ(capture.lines("KSLogViewer"),
              (std::vector<std::string>{"INFO: KSLogViewer.KSLogViewer", "INFO: KSLogViewer.ON_AddItem",
                                        "INFO: KSLogViewer.ON_Clear"}));
}

} // namespace

// A run starts by clearing the log, and its first lines follow at once: a paint that comes before
// the viewer's next refresh shows none of the old rows and reads nothing that is gone.
TEST_F(LogViewerTest, APaintRightAfterAClearShowsNoneOfTheOldRows)
{
    auto viewer = makeViewer(100);
    add(300);
    ASSERT_EQ(viewer->list()->rowCount(), 100);
    const ks::testing::UncaughtCapture uncaught;
    store.actions().clear();
    ks::Microtasks::drain();
    viewer->list()->viewport()->grab();
    EXPECT_TRUE(uncaught.messages().empty()) << uncaught.messages().front();
    EXPECT_EQ(viewer->list()->rowCount(), 0);
    add(2, "new ");
    EXPECT_EQ(messages(*viewer), (std::vector<std::string>{"new 1", "new 2"}));
}
