/*
 * Tests for several small widgets: KSText, KSMonospaceFont, KSDisabled, KSTooltip and
 * KSFocusGroup. The KSText tests check wrapping, fading and eliding by comparing size hints with
 * font metrics and by counting dark pixels in rendered images. The tooltip tests inject FakeTimers
 * through setTimerFactory, so the wait before a popup opens is advanced by hand instead of in real
 * time. The pointer is simulated by sending Enter and Leave events directly. KSDisabled tests show
 * that only one wrapper in a nested chain applies the dimming effect.
 */
#include "pkg_widgets/common/ks_disabled.h"
#include "pkg_widgets/common/ks_monospace_font.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/common/ks_tooltip.h"
#include "pkg_widgets/common/ks_tooltip_popup.h"
#include "pkg_widgets/focus/ks_focus_group.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_themes/utils/theme.h"

#include "ks_testing_qt/fake_timers.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using ks::KSDisabled;
using ks::KSText;

TEST(KSText, IsPlainTextThatWrapsByDefault)
{
    // The markup is not interpreted, because the default format is plain text.
    KSText text("<b>not bold</b>");
    EXPECT_EQ(text.textFormat(), Qt::PlainText);
    EXPECT_TRUE(text.wordWrap());
    EXPECT_FALSE(text.fades());

    KSText noWrap("x", {.softWrap = false});
    EXPECT_FALSE(noWrap.wordWrap());
    // Fading puts the text on one line whatever softWrap says.
    KSText faded("x", {.fade = true, .softWrap = true});
    EXPECT_FALSE(faded.wordWrap());
}

TEST(KSText, AsksForItsLongestLineAndWrapsOnlyWhenGivenLess)
{
    KSText label("START VERWERKING");
    // The natural width is the pixel advance of the whole string on one line.
    const int natural = label.fontMetrics().horizontalAdvance("START VERWERKING");
    EXPECT_GE(label.sizeHint().width(), natural);
    // At one pixel more than the natural width, the height must equal the size hint's height, so
    // the size hint describes a single line.
    EXPECT_EQ(label.sizeHint().height(), label.heightForWidth(natural + 1)) << "one line";
    EXPECT_GT(label.heightForWidth(natural / 2), label.sizeHint().height()) << "narrower: it wraps";

    KSText lines("first line\nthe second line is longer");
    // With an explicit newline, the size hint is at least as wide as the longer of the two lines.
    EXPECT_GE(lines.sizeHint().width(), lines.fontMetrics().horizontalAdvance("the second line is longer"));
}

TEST(KSText, TheStyleSetsOnlyTheMembersItHas)
{
    QWidget parent;
    QFont slanted;
    slanted.setItalic(true);
    parent.setFont(slanted);
    // This style sets only the pixel size, so the italic font from the parent still comes through.
    // The style in the next line sets italic to false and so overrides the parent.
    auto* inherits = new KSText("x", {.style = ks::TextStyle{.fontSize = 12}}, &parent);
    auto* upright = new KSText("x", {.style = ks::TextStyle{.italic = false}}, &parent);
    EXPECT_EQ(inherits->font().pixelSize(), 12);
    EXPECT_TRUE(inherits->font().italic());
    EXPECT_FALSE(upright->font().italic());

    KSText italic("x", {.style = ks::TextStyle{.italic = true}});
    EXPECT_TRUE(italic.font().italic());
}

TEST(KSText, FadingTextFadesOutWhereItDoesNotFit)
{
    const QString long_ = QString(40, QLatin1Char('W'));
    // Forty W glyphs are far wider than the 120 pixels used below, so the text has to be cut off.
    // A minimum width of 0 lets a layout shrink it as far as it likes.
    KSText faded(long_, {.style = ks::TextStyle{.color = ks::RGB(255, 0, 0, 0)}, .fade = true, .maxLines = 1});
    EXPECT_EQ(faded.minimumSizeHint().width(), 0);
    faded.resize(120, faded.sizeHint().height());
    const QImage image = faded.grab().toImage();
    // Counts pixels in columns [from, to) that are both not transparent and darker than mid grey,
    // which counts the drawn ink.
    auto inkIn = [&image](int from, int to) {
        int ink = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image.height(); ++y)
                ink += qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    };
    // Ink at the start, next to none at the very end.
    EXPECT_GT(inkIn(0, 30), 10);
    // The last three columns may hold no more ink than the first three. The +1 turns the strict
    // less-than into at most.
    EXPECT_LT(inkIn(117, 120), inkIn(0, 3) + 1);
}

TEST(KSText, AnElidingTextStaysOnOneLineAndEndsInAnEllipsisWhereItDoesNotFit)
{
    const QString title = QStringLiteral("KORVEL - shop duplicates (Tessel 3.0)");
    KSText elided(title, {.style = ks::TextStyle{.color = ks::RGB(255, 0, 0, 0)}, .elide = true});
    EXPECT_FALSE(elided.softWraps());
    EXPECT_FALSE(elided.fades());
    // The minimum width is less than two W glyphs, so an eliding text can shrink far below its
    // natural width.
    EXPECT_LT(elided.minimumSizeHint().width(), elided.fontMetrics().horizontalAdvance(u'W') * 2);
    EXPECT_EQ(elided.sizeHint().height(), elided.minimumSizeHint().height()) << "one line, however narrow";

    // Drawn narrow: the text runs up to the last pixels given and ends there in the ellipsis's
    // dots, which sit low on the line, never in a cut letter.
    const int dots = elided.fontMetrics().horizontalAdvance(QStringLiteral("…"));
    // The width fits the prefix "KORVEL - sh", the ellipsis and one spare pixel, so the text must
    // be cut.
    const int width = elided.fontMetrics().horizontalAdvance(QStringLiteral("KORVEL - sh")) + dots + 1;
    elided.resize(width, elided.sizeHint().height());
    QImage image(elided.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    elided.render(&image);
    int lastInk = -1;
    // The first value is one past the last row, so any dark pixel found in the ellipsis area
    // lowers it.
    int highestInEnd = image.height();
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            lastInk = x;
            // Only columns inside the last ellipsis-wide strip count towards the topmost ink at
            // the end.
            if (x >= width - dots)
                highestInEnd = std::min(highestInEnd, y);
        }
    }
    EXPECT_GE(lastInk, width - dots);
    // The topmost dark pixel in that strip must lie lower than half the ascent below the content
    // top. Low dots pass this check, while the top of a cut letter would fail it.
    EXPECT_GT(highestInEnd, elided.fontMetrics().ascent() / 2 + elided.contentsRect().top())
        << "dots on the base line at the end, not the top of a letter";
}

TEST(KSText, MaxLinesCutsTheHeight)
{
    KSText text("one two three four five six seven eight nine ten eleven twelve", {.maxLines = 2});
    const int line = text.fontMetrics().lineSpacing();
    // At 30 pixels the long text wraps to many lines. maxLines 2 caps the height at two line
    // spacings, and the uncapped text beside it must be taller.
    EXPECT_LE(text.heightForWidth(30), 2 * line);
    EXPECT_GT(KSText("one two three four five six seven eight nine ten eleven twelve").heightForWidth(30), 2 * line);
}

TEST(KSMonospaceFont, SetsOnlyTheFamily)
{
    QWidget host;
    QFont font = host.font();
    font.setPixelSize(11);
    font.setBold(true);
    host.setFont(font);
    auto* child = new QWidget;
    // The wrapper takes host as its parent and child as its content, so child inherits host's font
    // and only the family is replaced.
    auto* mono = new ks::KSMonospaceFont(child, &host);
    EXPECT_EQ(ks::KSMonospaceFont::family(), "Roboto Mono");
    EXPECT_EQ(child->font().family(), "Roboto Mono");
    EXPECT_EQ(child->font().pixelSize(), 11);
    EXPECT_TRUE(child->font().bold());
    EXPECT_EQ(mono->child(), child);
    // QFontInfo reports the font actually resolved, so this checks that a fixed-pitch font was
    // found and not just that the family name was set.
    EXPECT_TRUE(QFontInfo(child->font()).fixedPitch());
}

TEST(KSDisabled, DimsOnceHoweverDeeplyNested)
{
    KSDisabled outer(true);
    auto* inner = new KSDisabled(true);
    auto* innermost = new KSDisabled(true);
    inner->setChild(innermost);
    outer.setChild(inner);
    EXPECT_TRUE(outer.dims());
    // Only the outermost active wrapper dims. The inner ones still report opacity 0.5, but they
    // apply no graphics effect of their own.
    EXPECT_FALSE(inner->dims());
    EXPECT_FALSE(innermost->dims());
    EXPECT_EQ(inner->opacity(), 0.5);
    EXPECT_EQ(innermost->graphicsEffect(), nullptr);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(outer.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->opacity(), 0.5);

    // When the outer one is enabled again, the inner one takes over the dimming, and gives it back.
    outer.setDisabledFlag(false);
    EXPECT_FALSE(outer.dims());
    EXPECT_TRUE(inner->dims());
    EXPECT_FALSE(innermost->dims());
    outer.setDisabledFlag(true);
    EXPECT_TRUE(outer.dims());
    EXPECT_FALSE(inner->dims());
}

TEST(KSDisabled, FlagOffChangesNothing)
{
    auto* child = new QPushButton("press");
    KSDisabled wrapper(false, child);
    EXPECT_FALSE(wrapper.dims());
    // With the flag off the opacity is 1.0, no effect is installed and the child is kept as given.
    EXPECT_EQ(wrapper.opacity(), 1.0);
    EXPECT_EQ(wrapper.graphicsEffect(), nullptr);
    EXPECT_EQ(wrapper.child(), child);
}

TEST(KSDisabled, DimmedContentStillTakesInput)
{
    auto* button = new QPushButton("press");
    KSDisabled wrapper(true, button);
    wrapper.show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // Dimming is only visual: the button stays enabled and still gets the click.
    EXPECT_TRUE(button->isEnabled());
}

TEST(KSDisabled, MovingUnderDimmedContentStopsOwnDimming)
{
    KSDisabled dimmed(true);
    auto* loose = new KSDisabled(true);
    EXPECT_TRUE(loose->dims());
    auto* holder = new QWidget;
    loose->setParent(holder);
    // A plain widget sits between the two wrappers, so a wrapper finds a dimming ancestor anywhere
    // above it, not only as its direct parent.
    dimmed.setChild(holder);
    EXPECT_FALSE(loose->dims());
    EXPECT_EQ(loose->opacity(), 0.5);
}

namespace
{

void hover(QWidget* widget)
{
    // Sends a synthetic Enter event, which starts the hover wait without moving the real pointer.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &enter);
}

ks::KSTooltipPopup* popupOf(const ks::KSTooltip& tooltip)
{
    // Returns null when there is no popup or when it is not a KSTooltipPopup.
    return qobject_cast<ks::KSTooltipPopup*>(tooltip.popup());
}

} // namespace

TEST(KSTooltip, ShowsTheMessageAfterThePointerRests)
{
    ks::testing::FakeTimers timers;
    QString message = "Feedback";
    ks::KSTooltip tooltip([&message] { return message; }, new QPushButton("x"));
    tooltip.setTimerFactory(timers.factory());
    tooltip.setWaitDuration(5ms);
    tooltip.show();
    EXPECT_TRUE(tooltip.hasTooltip());
    EXPECT_EQ(tooltip.cursor().shape(), Qt::WhatsThisCursor);
    // A tooltip with a message shows the what's-this cursor, and no popup exists before any hover.
    EXPECT_EQ(tooltip.popup(), nullptr);

    hover(&tooltip);
    // With a 5 ms wait, 4 ms is not enough and the 5th millisecond opens the popup.
    timers.advance(4ms);
    EXPECT_EQ(tooltip.popup(), nullptr);
    timers.advance(1ms);
    auto* popup = popupOf(tooltip);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->message(), "Feedback");
    EXPECT_TRUE(popup->isVisible());
    const QSize text = popup->fontMetrics().size(0, "Feedback");
    // The popup is the size of the message text plus 24 pixels of width and 16 of height.
    EXPECT_EQ(popup->size(), QSize(text.width() + 24, text.height() + 16));
    EXPECT_EQ(popup->font().pixelSize(), 12);
    EXPECT_EQ(popup->background(), ks::toColor(ks::Theme::of(&tooltip).colorScheme.onSurfaceVariant));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tooltip, &leave);
    // Leaving closes and removes the popup immediately.
    EXPECT_EQ(tooltip.popup(), nullptr);

    // The message is read when the tooltip opens.
    message = "Terugkoppeling";
    hover(&tooltip);
    timers.advance(5ms);
    popup = popupOf(tooltip);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->message(), "Terugkoppeling");
}

TEST(KSTooltip, WaitsHalfASecondByDefault)
{
    ks::testing::FakeTimers timers;
    ks::KSTooltip tooltip(ks::fixedText("tip"), new QWidget);
    tooltip.setTimerFactory(timers.factory());
    tooltip.show();
    hover(&tooltip);
    timers.advance(499ms);
    EXPECT_EQ(tooltip.popup(), nullptr);
    timers.advance(1ms);
    EXPECT_NE(tooltip.popup(), nullptr);
}

TEST(KSTooltip, LeavingOrPressingBeforeTheWaitEndsShowsNothing)
{
    ks::testing::FakeTimers timers;
    auto* child = new QPushButton("x");
    ks::KSTooltip tooltip(ks::fixedText("tip"), child);
    tooltip.setTimerFactory(timers.factory());
    tooltip.show();
    // Each interruption runs 300 ms into the 500 ms default wait: a Leave event, a mouse press on
    // the child, or hiding the tooltip.
    const std::function<void()> interruptions[] = {
        [&] {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&tooltip, &leave);
        },
        [&] { QTest::mousePress(child, Qt::LeftButton); },
        [&] { tooltip.hide(); },
    };
    for (const auto& interrupt : interruptions) {
        // Shown again each round, because the third interruption hides it.
        tooltip.show();
        hover(&tooltip);
        timers.advance(300ms);
        interrupt();
        // Releases the button so a press from the previous round is not still held when the next
        // round starts.
        QTest::mouseRelease(child, Qt::LeftButton);
        // No pending timer may remain after the interruption, so advancing a full second must not
        // open a popup.
        EXPECT_EQ(timers.pending(), 0);
        timers.advance(1s);
        EXPECT_EQ(tooltip.popup(), nullptr);
    }
}

TEST(KSTooltip, EmptyMessageAddsNeitherTooltipNorHelpCursor)
{
    ks::testing::FakeTimers timers;
    QString message;
    auto* child = new QWidget;
    ks::KSTooltip tooltip([&message] { return message; }, child);
    tooltip.setTimerFactory(timers.factory());
    tooltip.show();
    EXPECT_FALSE(tooltip.hasTooltip());
    // With an empty message no cursor is set at all, not just the default cursor.
    EXPECT_FALSE(tooltip.testAttribute(Qt::WA_SetCursor));
    hover(&tooltip);
    timers.advance(1s);
    EXPECT_EQ(tooltip.popup(), nullptr);

    // A change of language can bring a message.
    message = "now";
    // LanguageChange makes the tooltip read its message again, and a non-empty result turns on
    // both the tooltip and the cursor.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&tooltip, &change);
    EXPECT_TRUE(tooltip.hasTooltip());
    EXPECT_EQ(tooltip.cursor().shape(), Qt::WhatsThisCursor);
}

TEST(KSFocusGroup, TabFollowsTheTreeOrderNotTheOrderOfCreation)
{
    QWidget window;
    // This field is a direct child of the window and sits before the group in the window's layout.
    auto* before = new QLineEdit(&window);
    // Created last to first, placed first to last.
    auto* third = new QLineEdit;
    auto* second = new QLineEdit;
    auto* first = new QLineEdit;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(third);
    auto* group = new ks::KSFocusGroup(row, &window);
    auto* windowLayout = new QHBoxLayout(&window);
    windowLayout->addWidget(before);
    windowLayout->addWidget(group);
    window.show();
    QCoreApplication::processEvents();

    // The order follows the positions in the row's layout, first to third, although the fields
    // were created in the opposite order.
    EXPECT_EQ(group->focusOrder(), QList<QWidget*>({first, second, third}));
    EXPECT_EQ(first->nextInFocusChain(), second);
    EXPECT_EQ(second->nextInFocusChain(), third);

    // A field added later, in the middle of the row, takes its place in the order.
    auto* late = new QLineEdit;
    // Inserted at index 1, between first and second. Events are processed before the check so the
    // group's new order is in place.
    layout->insertWidget(1, late);
    QCoreApplication::processEvents();
    EXPECT_EQ(first->nextInFocusChain(), late);
    EXPECT_EQ(late->nextInFocusChain(), second);
}
