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
#include "ks_testing_qt/keys.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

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

// The log's colours as they show on `ground`: itself where it reads, else the nearest shade that
// does. Red for the time and an error's message, amber for a warning's, blue for an info's.
struct Inks
{
    QColor red;
    QColor amber;
    QColor blue;
};

Inks inksOn(const QColor& ground)
{
    return {ks::readableOn(QColor::fromRgba(0xFFDC3545), ground, ks::kTextContrast),
            ks::readableOn(QColor::fromRgba(0xFFFFC107), ground, ks::kTextContrast),
            ks::readableOn(QColor::fromRgba(0xFF2196F3), ground, ks::kTextContrast)};
}

// What a reader was told had the focus among the log's lines, in turn.
std::vector<std::string> focusedLines(const ks::testing::ScreenReaderEvents& heard)
{
    std::vector<std::string> found;
    for (const auto& event : heard.events()) {
        if (event.type == QAccessible::Focus && event.role == QAccessible::ListItem)
            found.push_back(event.name.toStdString());
    }
    return found;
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

    // An error, a warning and an info line, each message a row of one letter.
    void addOneOfEachKind()
    {
        store.actions().add(KSLogInfo(ErrorSeverity::error, "EEEEEEEEEEEEEEEEEEEE"));
        store.actions().add(KSLogInfo(ErrorSeverity::warning, "WWWWWWWWWWWWWWWWWWWW"));
        store.actions().add(KSLogInfo(ErrorSeverity::info, "IIIIIIIIIIIIIIIIIIII"));
        settle();
    }

    // Whether the viewer's window became the active one, where its list can take the focus.
    static bool activated(KSLogViewer& viewer)
    {
        viewer.activateWindow();
        return QTest::qWaitForWindowActive(&viewer);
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
    addOneOfEachKind();
    const ks::KSLogViewerList& list = *viewer->list();
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.entry(0).message(), "EEEEEEEEEEEEEEEEEEEE");
    EXPECT_EQ(list.entry(0).time().size(), std::string("yyyy-mm-dd hh:mm:ss.mmm").size());

    const QImage image = list.viewport()->grab().toImage();
    // Each colour as it shows on the ground (on the light grey of the log all three turn darker).
    const QColor ground = ks::KSFocusMark::groundOf(&list);
    const auto [red, amber, blue] = inksOn(ground);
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
    const Inks inks = inksOn(ks::KSFocusMark::groundOf(&list));
    const QColor red = inks.red;
    const QColor blue = inks.blue;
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

// Screen readers get the rows in view as list items, each read as its time, its kind where it is
// an error or a warning (not twice where the message says it), and its message; the "." lines
// between the parts of a log are separators. An item stays the same while its row is shown and
// becomes invalid once its row makes way or the log is cleared.
TEST_F(LogViewerTest, ScreenReadersReadTheRowsAsListItemsWithTimeKindAndMessage)
{
    auto viewer = makeViewer(5);
    store.actions().add(KSLogInfo(ErrorSeverity::error, "no folder"));
    store.actions().add(KSLogInfo(ErrorSeverity::error, "Error: twice"));
    store.actions().add(KSLogInfo(ErrorSeverity::info, "."));
    store.actions().add(KSLogInfo(ErrorSeverity::warning, "two names"));
    store.actions().add(KSLogInfo(ErrorSeverity::info, "# Metadata"));
    settle();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(viewer->list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Log");
    ASSERT_EQ(list->childCount(), 5);
    const auto time = [&](int row) { return viewer->list()->entry(row).time(); };
    const std::pair<QAccessible::Role, std::string> rows[] = {
        {QAccessible::ListItem, time(0) + ", Error, no folder"},
        {QAccessible::ListItem, time(1) + ", Error: twice"},
        {QAccessible::Separator, ""},
        {QAccessible::ListItem, time(3) + ", Warning, two names"},
        {QAccessible::ListItem, time(4) + ", # Metadata"},
    };
    for (int row = 0; row < 5; ++row) {
        QAccessibleInterface* item = list->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), rows[row].first) << row;
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), rows[row].second);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), row);
        EXPECT_EQ(list->child(row), item) << "the same item while the row is shown";
        EXPECT_EQ(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }

    // A sixth line pushes the first out: its item is gone, the others move up a place.
    QAccessibleInterface* first = list->child(0);
    QAccessibleInterface* second = list->child(1);
    const QAccessible::Id secondId = QAccessible::uniqueId(second);
    add(1, "sixth ");
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(list->indexOfChild(first), -1);
    EXPECT_EQ(list->indexOfChild(second), 0);
    EXPECT_EQ(list->child(0), QAccessible::accessibleInterface(secondId));
    EXPECT_TRUE(list->child(4)->text(QAccessible::Name).endsWith(", sixth 1"));

    // Cleared, no item stands for a line of the new log.
    QAccessibleInterface* last = list->child(4);
    store.actions().clear();
    add(1, "new ");
    EXPECT_FALSE(last->isValid());
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_TRUE(list->child(0)->text(QAccessible::Name).endsWith(", new 1"));
}

// Readers walk a list's items one call at a time: they are given the lines in view (and the
// current line where it is out of view), however long the log, and the items of lines long out of
// view do not pile up.
TEST_F(LogViewerTest, ReadersAreGivenTheLinesInViewHoweverLongTheLog)
{
    auto viewer = makeViewer(kAll);
    add(5000);
    ks::KSLogViewerList& list = *viewer->list();
    QAccessibleInterface* log = QAccessible::queryAccessibleInterface(&list);
    QScrollBar* bar = viewer->scrollContainer()->verticalController();
    const auto names = [log] {
        std::vector<std::string> found;
        for (int i = 0; i < log->childCount(); ++i)
            found.push_back(log->child(i)->text(QAccessible::Name).toStdString());
        return found;
    };
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    const int fit = list.viewport()->height() / list.rowRect(0).height() + 1;
    ASSERT_LE(log->childCount(), fit + 1);
    ASSERT_GE(log->childCount(), fit - 1);
    EXPECT_TRUE(endsWith(names().front(), ", line 1"));
    QList<QAccessible::Id> early;
    for (int i = 0; i < log->childCount(); ++i)
        early.push_back(QAccessible::uniqueId(log->child(i)));

    bar->setValue(list.rowRect(2999).top());
    EXPECT_TRUE(endsWith(names().front(), ", line 3000"));
    EXPECT_LE(log->childCount(), fit + 1);

    // The current line stays with the readers when the view leaves it: last when it lies below.
    list.setCurrentRow(4499);
    bar->setValue(list.rowRect(1000).top());
    const std::vector<std::string> withCurrent = names();
    EXPECT_TRUE(endsWith(withCurrent.front(), ", line 1001"));
    EXPECT_TRUE(endsWith(withCurrent.back(), ", line 4500"));
    EXPECT_EQ(log->indexOfChild(log->child(log->childCount() - 1)), log->childCount() - 1);

    // Read page after page to the end: the first page's items went on the way.
    for (int value = bar->value(); value < bar->maximum(); value += list.viewport()->height()) {
        bar->setValue(value);
        names();
    }
    for (const QAccessible::Id id : early)
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

// Up and Down move the current line a line, Page Up and Page Down a page, Home and End (with Ctrl
// too) to the oldest and the newest; the "." lines are passed over, and the line stays in view.
TEST_F(LogViewerTest, TheKeysWalkTheLinesPassingOverTheSeparators)
{
    auto viewer = makeViewer(kAll);
    for (int i = 1; i <= 200; ++i) {
        store.actions().add(KSLogInfo(ErrorSeverity::info, "line " + std::to_string(i)));
        if (i % 10 == 0 || i == 199)
            store.actions().add(KSLogInfo(ErrorSeverity::info, "."));
    }
    store.actions().add(KSLogInfo(ErrorSeverity::info, "."));
    settle();
    ks::KSLogViewerList& list = *viewer->list();
    ASSERT_TRUE(activated(*viewer));
    // Tab brings the focus: the newest line (not the "." after it), following.
    list.setFocus(Qt::TabFocusReason);
    const auto current = [&list] { return list.entry(list.currentRow()).message(); };
    ASSERT_EQ(current(), "line 200");
    EXPECT_TRUE(list.isFollowing());
    const int page = list.viewport()->height() / list.rowRect(0).height();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string expected;
    } steps[] = {
        {Qt::Key_Up, {}, "line 199"},
        {Qt::Key_Up, {}, "line 198"},
        {Qt::Key_Down, {}, "line 199"},
        // Past the "." after line 199.
        {Qt::Key_Down, {}, "line 200"},
        {Qt::Key_Down, {}, "line 200"},
        {Qt::Key_Home, {}, "line 1"},
        {Qt::Key_Up, {}, "line 1"},
        {Qt::Key_Down, Qt::KeypadModifier, "line 2"},
        {Qt::Key_End, Qt::ControlModifier, "line 200"},
        {Qt::Key_Home, Qt::ControlModifier, "line 1"},
        {Qt::Key_End, {}, "line 200"},
    };
    for (const auto& step : steps) {
        ks::testing::press(step.key, step.modifiers);
        EXPECT_EQ(current(), step.expected) << QKeySequence(step.key | step.modifiers).toString().toStdString();
        const QRect shown(QPoint(0, list.verticalScrollBar()->value()), list.viewport()->size());
        EXPECT_TRUE(shown.contains(list.rowRect(list.currentRow()))) << step.expected;
    }
    EXPECT_TRUE(list.isFollowing());

    // A page: as many rows as the view holds, and the view with it.
    ks::testing::press(Qt::Key_Home);
    int row = list.currentRow();
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}) {
        ks::testing::press(key);
        const int moved = std::abs(list.currentRow() - row);
        EXPECT_GE(moved, page - 2);
        EXPECT_LE(moved, page + 1);
        EXPECT_FALSE(list.isSeparator(list.currentRow()));
        row = list.currentRow();
    }
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(list.isFollowing());
}

// The current line is the focused item: a reader hears it when the list takes the focus (after
// the list itself) and at each move, nothing when a key finds no line to move to, and only where a
// key held down stopped.
TEST_F(LogViewerTest, ReadersHearTheCurrentLineAsTheFocusedItem)
{
    auto viewer = makeViewer(kAll);
    add(30);
    ks::KSLogViewerList& list = *viewer->list();
    ASSERT_TRUE(activated(*viewer));
    list.clearFocus();
    ks::testing::ScreenReaderEvents heard;
    const auto name = [&list](int row) { return list.entry(row).time() + ", " + list.entry(row).message(); };
    list.setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(focusedLines(heard), std::vector<std::string>{name(29)});
    const auto firstFocus = std::find_if(heard.events().begin(), heard.events().end(),
                                         [](const auto& event) { return event.type == QAccessible::Focus; });
    EXPECT_EQ(firstFocus->role, QAccessible::List) << "the list first, then its line";
    QAccessibleInterface* log = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(log->focusChild(), nullptr);
    EXPECT_EQ(log->focusChild()->text(QAccessible::Name).toStdString(), name(29));
    EXPECT_TRUE(log->focusChild()->state().focused);
    EXPECT_TRUE(log->focusChild()->state().focusable);

    ks::testing::press(Qt::Key_Down);
    ks::testing::press(Qt::Key_Up);
    ks::testing::press(Qt::Key_Up);
    EXPECT_EQ(focusedLines(heard), (std::vector<std::string>{name(29), name(28), name(27)}));
    EXPECT_FALSE(log->child(log->indexOfChild(log->focusChild()) + 1)->state().focused);

    // Held down, a key moves the line on and on: the reader hears the first move, then where it
    // stopped once the key comes up.
    ks::testing::hold(Qt::Key_Up, 5);
    EXPECT_EQ(focusedLines(heard), (std::vector<std::string>{name(29), name(28), name(27), name(26), name(21)}));
}

// Lines that arrive do not move a current line that does not follow, nor, while the list has the
// focus, the view away from it; End follows the newest line, and a reader hears where it stopped
// once the lines pause, not each line on the way.
TEST_F(LogViewerTest, ArrivingLinesMoveOnlyAFollowingLineAndReadersHearWhereItStops)
{
    auto viewer = makeViewer(100);
    add(60);
    ks::KSLogViewerList& list = *viewer->list();
    QScrollBar* bar = viewer->scrollContainer()->verticalController();
    ASSERT_TRUE(activated(*viewer));
    list.clearFocus();
    timers.advance(1s);
    ks::testing::ScreenReaderEvents heard;
    const auto told = [&heard] { return std::ssize(focusedLines(heard)); };
    list.setFocus(Qt::TabFocusReason);
    settle();
    ks::testing::press(Qt::Key_Up);
    const int atValue = bar->value();
    ASSERT_EQ(list.entry(list.currentRow()).message(), "line 59");
    for (int i = 0; i < 5; ++i) {
        add(3, "more " + std::to_string(i) + " ");
        timers.advance(100ms);
    }
    timers.advance(1s);
    EXPECT_EQ(list.entry(list.currentRow()).message(), "line 59");
    EXPECT_EQ(bar->value(), atValue) << "the view stays with the line read";
    EXPECT_EQ(told(), 2);

    ks::testing::press(Qt::Key_End);
    EXPECT_EQ(told(), 3);
    for (int i = 0; i < 5; ++i) {
        add(3, "burst " + std::to_string(i) + " ");
        timers.advance(100ms);
        EXPECT_EQ(list.entry(list.currentRow()).message(), "burst " + std::to_string(i) + " 3");
    }
    EXPECT_EQ(told(), 3) << "nothing while the lines come";
    timers.advance(50ms);
    EXPECT_EQ(told(), 4);
    EXPECT_EQ(heard.events().back().name.toStdString(), list.entry(list.currentRow()).time() + ", burst 4 3");
    timers.advance(50ms);
    EXPECT_EQ(bar->value(), bar->maximum()) << "and the view follows it";

    // With no limit too.
    viewer->setLimit(kAll);
    settle();
    add(40, "idle ");
    timers.advance(1s);
    EXPECT_EQ(list.entry(list.currentRow()).message(), "idle 40");
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(told(), 5);
}

// The rows shown change around the current line and leave it where it is in the view; when older
// rows make way for newer ones (a limit) and take it with them, it goes to the oldest line left. A
// log cleared has no current line, but one that follows takes up the new lines.
TEST_F(LogViewerTest, TheCurrentLineKeepsItsPlaceAsTheRowsShownChange)
{
    auto viewer = makeViewer(100);
    add(250);
    ks::KSLogViewerList& list = *viewer->list();
    list.setCurrentRow(90);
    ASSERT_EQ(list.entry(list.currentRow()).message(), "line 241");
    const auto top = [&list] { return list.rowRect(list.currentRow()).top() - list.verticalScrollBar()->value(); };
    const int place = top();
    viewer->setLimit(kAll);
    settle();
    EXPECT_EQ(list.entry(list.currentRow()).message(), "line 241");
    EXPECT_EQ(top(), place);

    viewer->setLimit(100);
    settle();
    list.setCurrentRow(10);
    ASSERT_EQ(list.entry(list.currentRow()).message(), "line 161");
    const int shown = top();
    add(5, "more ");
    EXPECT_EQ(list.entry(list.currentRow()).message(), "line 161");
    EXPECT_EQ(list.currentRow(), 5);
    EXPECT_EQ(top(), shown);
    add(20, "later ");
    EXPECT_EQ(list.currentRow(), 0) << "taken with the older rows: the oldest line";
    EXPECT_EQ(list.entry(0).message(), "line 176");

    list.followNewest();
    store.actions().clear();
    settle();
    EXPECT_EQ(list.currentRow(), -1);
    add(2, "new ");
    EXPECT_EQ(list.entry(list.currentRow()).message(), "new 2");
}

// A click puts the current line on the line clicked; a click on a "." line leaves it.
TEST_F(LogViewerTest, AClickMakesTheLineClickedTheCurrentOne)
{
    auto viewer = makeViewer(kAll);
    add(3);
    store.actions().add(KSLogInfo(ErrorSeverity::info, "."));
    add(2, "after ");
    ks::KSLogViewerList& list = *viewer->list();
    const auto click = [&list](int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.rowRect(row).center());
        return list.currentRow() >= 0 ? list.entry(list.currentRow()).message() : std::string();
    };
    EXPECT_EQ(click(1), "line 2");
    EXPECT_EQ(click(3), "line 2");
    EXPECT_EQ(click(4), "after 1");
    EXPECT_FALSE(list.isFollowing());
}

// While the list has the focus its current line is outlined, at 3 to 1 or more against the log's
// ground and against the colours of every kind of line.
TEST_F(LogViewerTest, TheCurrentLineIsOutlinedWhileTheListHasTheFocus)
{
    auto viewer = makeViewer(kAll);
    addOneOfEachKind();
    ks::KSLogViewerList& list = *viewer->list();
    ASSERT_TRUE(activated(*viewer));
    const QColor ground = ks::KSFocusMark::groundOf(&list);
    const QColor mark = list.currentMarkColor();
    const Inks inks = inksOn(ground);
    for (const QColor& ink : {inks.red, inks.amber, inks.blue, ground})
        EXPECT_GE(ks::contrastRatio(mark, ink), 3.0) << ink.name().toStdString();

    list.setFocus(Qt::TabFocusReason);
    for (int row = 0; row < 3; ++row) {
        list.setCurrentRow(row);
        const QRect outline = list.currentMarkRect();
        ASSERT_FALSE(outline.isEmpty());
        EXPECT_TRUE(outline.contains(list.rowRect(row).translated(0, -list.verticalScrollBar()->value())));
        const QImage image = list.viewport()->grab().toImage();
        // Its four sides, clear of the text.
        for (const QRect& side :
             {QRect(outline.left(), outline.top(), outline.width(), 2), QRect(outline.left(), outline.top(), 2, 10),
              QRect(outline.right() - 1, outline.top(), 2, 10), QRect(outline.left(), outline.bottom() - 1, 40, 2)})
            EXPECT_EQ(pixelsNear(image, side, mark), side.width() * side.height()) << row;
    }
    list.clearFocus();
    EXPECT_TRUE(list.currentMarkRect().isEmpty());
    const QImage unfocused = list.viewport()->grab().toImage();
    EXPECT_EQ(pixelsNear(unfocused, QRect(0, 0, 8, unfocused.height()), mark), 0);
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
