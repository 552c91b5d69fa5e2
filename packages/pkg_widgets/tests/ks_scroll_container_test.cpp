/*
 * Tests KSScrollContainer with gtest and QTest. They cover the back-to-top prompt: when it is
 * offered, how it animates, how tapping it works and what colours it takes. They also cover a
 * delayed jump to the bottom driven by injected fake timers, the always-shown KSScrollbar and the
 * contrast of its thumb, and mouse dragging of content when a window carries a custom scroll
 * behaviour. A fake animation clock and fake timers make time deterministic. Tests that apply a
 * theme restore the standard light theme afterwards so the next test starts from it.
 */
#include "pkg_widgets/behaviors/ks_custom_scroll_behavior.h"
#include "pkg_widgets/common/ks_scroll_container.h"
#include "pkg_widgets/common/ks_scrollbar.h"

#include "pkg_colors/utils/contrast.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/widgets/ks_painted_ground.h"
#include "pkg_themes/services/theme_applier.h"
#include "pkg_themes/utils/theme_colors.h"

#include "ks_testing_qt/fake_animation_clock.h"
#include "ks_testing_qt/fake_timers.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScroller>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using ks::KSScrollContainer;

namespace
{

// A container around 5000 pixels of content, shown 400 by 300.
std::unique_ptr<KSScrollContainer> tallContainer(QWidget* parent = nullptr,
                                                 std::optional<ks::KSScrollPhysics> physics = std::nullopt)
{
    auto* content = new QWidget;
    content->setFixedHeight(5000);
    auto container = std::make_unique<KSScrollContainer>(content, physics, parent);
    // With 5000 pixels of content in a 300-pixel view, the vertical range is 0 to 4700, as the
    // first test asserts.
    container->resize(400, 300);
    // A parented container is shown later along with its parent.
    if (parent == nullptr)
        container->show();
    return container;
}

// The rows run in order against one bar, so each expectation depends on the moves before it.
// Upward travel of 100 or 160 does not offer the prompt, but 260 or 300 does. Downward travel of
// 150 keeps it, while 260 withdraws it. Ending within 500 of the top suppresses it, as at 450 and
// 150.
TEST(KSScrollContainer, ThePromptFollowsTheDirectionAndDistanceOfScrolling)
{
    auto container = tallContainer();
    QScrollBar* bar = container->verticalController();
    ASSERT_EQ(bar->maximum(), 5000 - 300);
    const struct
    {
        int value;
        bool offered;
        const char* why;
    } steps[] = {
        {3000, false, "down"},
        {2900, false, "up by 100 only"},
        {2700, true, "up by 300, far from the top"},
        {2500, true, "further up"},
        {2650, true, "down by 150 only"},
        {2760, false, "down by 260"},
        {2600, false, "up by 160 only"},
        {2500, true, "up by 260"},
        {1000, true, "a long way up"},
        {450, false, "up, ending within 500 of the top"},
        {1500, false, "down"},
        {1200, true, "up by 300"},
        {150, false, "within 200 of the top"},
    };
    // Reordering or removing rows changes the travel the later rows see.
    for (const auto& step : steps) {
        bar->setValue(step.value);
        EXPECT_EQ(container->isScrollToTopOffered(), step.offered) << step.value << ": " << step.why;
    }
}

TEST(KSScrollContainer, TappingThePromptScrollsToTheTopAndWithdrawsIt)
{
    ks::testing::FakeAnimationClock clock;
    auto container = tallContainer();
    QScrollBar* bar = container->verticalController();
    // Going down and then up by 1000 far from the top brings the prompt up.
    bar->setValue(3000);
    bar->setValue(2000);
    ASSERT_TRUE(container->isScrollToTopOffered());
    QWidget* prompt = container->scrollToTopButton();
    // It grows in over 500 ms at the top right corner, 16 from the edges.
    EXPECT_TRUE(prompt->isVisible());
    // This snapshot is taken at the start of the grow-in, so the fully grown prompt 500 ms later
    // must look different.
    const QImage small = prompt->grab().toImage();
    clock.advance(500ms);
    EXPECT_NE(prompt->grab().toImage(), small);
    const QRectF onContainer(prompt->mapTo(container.get(), QPoint(0, 0)), prompt->size());
    // A centre 20 inside a 16-pixel margin on both the right and the top places it in the top
    // right corner.
    EXPECT_EQ(onContainer.center(), QPointF(400 - 16 - 20, 16 + 20));

    // The prompt is withdrawn as soon as it is clicked, before the scroll even starts.
    QTest::mouseClick(prompt, Qt::LeftButton, {}, prompt->rect().center());
    EXPECT_FALSE(container->isScrollToTopOffered());
    // The trip up takes 500 ms, animated, not a jump, and does not offer the prompt again on its way.
    clock.advance(250ms);
    EXPECT_GT(bar->value(), 0);
    // Halfway through, the value lies strictly between 0 and the start minus
    // kPromptScrollDistance, so the content is moving rather than having jumped.
    EXPECT_LT(bar->value(), 2000 - KSScrollContainer::kPromptScrollDistance);
    EXPECT_FALSE(container->isScrollToTopOffered());
    EXPECT_TRUE(prompt->isVisible()); // still shrinking
    clock.advance(250ms);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(container->isScrollToTopOffered());
    EXPECT_FALSE(prompt->isVisible());
}

TEST(KSScrollContainer, ThePromptTakesTheAppBarColoursOfTheTheme)
{
    ks::testing::FakeAnimationClock clock;
    const ks::RGB bar = ks::argb(0xFF123456);
    const ks::RGB primary = ks::argb(0xFF00AA00);
    ks::ThemeData withBar = ks::ThemeData::standardLight();
    withBar.appBarTheme.backgroundColor = bar;
    withBar.appBarTheme.foregroundColor = ks::argb(0xFFFFFFFF);
    ks::ThemeData withoutBar = ks::ThemeData::standardLight();
    withoutBar.primaryColor = primary;
    // The prompt should use the app bar background when the theme sets one, and the primary colour
    // otherwise.
    const std::pair<const ks::ThemeData*, ks::RGB> cases[] = {{&withBar, bar}, {&withoutBar, primary}};
    for (const auto& [theme, expected] : cases) {
        // The theme is applied before the container is built, and each case gets a fresh
        // container.
        ks::ThemeApplier::apply(*theme);
        auto container = tallContainer();
        container->verticalController()->setValue(3000);
        container->verticalController()->setValue(2000);
        QWidget* prompt = container->scrollToTopButton();
        clock.advance(500ms);
        // Left of the arrow inside the circle, and the arrow itself in the bar's foreground (white
        // without one).
        const QImage image = prompt->grab().toImage();
        // Twelve pixels left of centre falls inside the circle but off the arrow, so it shows the
        // background. Three below centre falls on the arrow.
        EXPECT_EQ(image.pixelColor(prompt->width() / 2 - 12, prompt->height() / 2), ks::toColor(expected));
        EXPECT_EQ(image.pixelColor(prompt->width() / 2, prompt->height() / 2 + 3), QColor(Qt::white));
    }
    // Restores the default theme for later tests.
    ks::ThemeApplier::apply(ks::ThemeData::standardLight());
}

TEST(KSScrollContainer, ScrollToBottomJumps50MsLaterUnlessTheContainerIsGone)
{
    ks::testing::FakeTimers timers;
    auto container = tallContainer();
    // The factory is set before doScrollToBottom so that the delay runs on the fake timers.
    container->setTimerFactory(timers.factory());
    container->doScrollToBottom();
    // At 49 ms nothing has moved yet. At exactly 50 ms the bar jumps straight to its maximum of
    // 4700.
    timers.advance(49ms);
    EXPECT_EQ(container->verticalController()->value(), 0);
    timers.advance(1ms);
    EXPECT_EQ(container->verticalController()->value(), 5000 - 300);

    container->verticalController()->setValue(0);
    container->doScrollToBottom();
    // Destroying the container while the jump is pending must leave no timer behind to fire on a
    // deleted object.
    container.reset();
    EXPECT_EQ(timers.pending(), 0);
}

TEST(KSScrollContainer, TheScrollbarIsAlwaysShownAndItsThumbCanBeDragged)
{
    // Fifty pixels fit in a 300-pixel view, so there is nothing to scroll, yet the bar must still
    // be visible.
    auto* shortContent = new QWidget;
    shortContent->setFixedHeight(50);
    KSScrollContainer still(shortContent);
    still.resize(400, 300);
    still.show();
    EXPECT_TRUE(still.verticalController()->isVisible());
    EXPECT_TRUE(qobject_cast<ks::KSScrollbar*>(still.verticalController()));

    auto container = tallContainer();
    auto* bar = static_cast<ks::KSScrollbar*>(container->verticalController());
    // The container's controller is the scroll view's own vertical bar, not a separate one.
    EXPECT_EQ(bar, container->scrollView()->verticalScrollBar());
    const QPoint thumb = bar->thumbRect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
    // The range is 4700 but the track is only about 300 pixels tall, so 100 pixels of thumb travel
    // is worth well over 1000.
    QTest::mouseMove(bar, thumb + QPoint(0, 100));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(0, 100));
    EXPECT_GT(bar->value(), 1000);
}

// A ground painted in one colour, which the bar on it reads.
class Ground : public QWidget, public ks::KSPaintedGround
{
public:
    explicit Ground(const QColor& color)
        : m_color(color)
    { }
    // The bar asks its ground for this colour, and the ground paints itself in the same colour.
    std::optional<QColor> groundColor() const override { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// The thumb stands out from its track at 3 to 1 in either theme and on whatever ground the bar lies
// (the log's light panel stays light in dark mode), and more while it is dragged.
TEST(KSScrollContainer, TheThumbStandsOutFromItsTrackOnAnyGroundAndMoreWhileDragged)
{
    // The light grey log panel is tested in the dark theme too, since it stays light there.
    const QColor logPanel(0xEA, 0xEA, 0xEA);
    const std::pair<const ks::ThemeData*, QColor> cases[] = {
        {&ks::ThemeData::standardLight(), Qt::white},
        {&ks::ThemeData::standardLight(), logPanel},
        {&ks::ThemeData::standardDark(), Qt::black},
        {&ks::ThemeData::standardDark(), logPanel},
    };
    for (const auto& [theme, color] : cases) {
        ks::ThemeApplier::apply(*theme);
        Ground ground(color);
        // The layout belongs to the ground and makes the added container fill it.
        new QVBoxLayout(&ground);
        auto container = tallContainer(&ground);
        ground.layout()->addWidget(container.get());
        ground.resize(400, 300);
        ground.show();
        auto* bar = static_cast<ks::KSScrollbar*>(container->verticalController());
        const QPoint thumb = bar->thumbRect().center();
        // Read on the ground, as the window shows the bar.
        const auto thumbOnTrack = [&ground, bar, thumb] {
            const QImage image = ground.grab().toImage();
            return ks::contrastRatio(image.pixelColor(bar->mapTo(&ground, thumb)),
                                     image.pixelColor(bar->mapTo(&ground, QPoint(thumb.x(), bar->height() - 4))));
        };
        const std::string name = color.name().toStdString()
            + (theme->colorScheme.brightness == ks::Brightness::dark ? " (dark)" : " (light)");
        EXPECT_GE(thumbOnTrack(), ks::kGraphicContrast) << name;
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
        // A pressed thumb must reach 1.5 times the graphic contrast minimum.
        EXPECT_GE(thumbOnTrack(), ks::kGraphicContrast * 1.5) << name << ", dragged";
        QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb);
        // Deleting the container first removes it from the ground's children, so the
        // stack-allocated ground does not delete it a second time.
        container.reset();
    }
    ks::ThemeApplier::apply(ks::ThemeData::standardLight());
}

TEST(KSScrollContainer, TheWindowsScrollBehaviourLetsTheMouseDragContent)
{
    // The custom behaviour adds the mouse to touch as a drag device, while the default behaviour
    // leaves the mouse out.
    EXPECT_EQ(ks::KSCustomScrollBehavior().dragDevices(),
              (QSet<ks::PointerDeviceKind>{ks::PointerDeviceKind::touch, ks::PointerDeviceKind::mouse}));
    EXPECT_FALSE(ks::KSScrollBehavior().dragDevices().contains(ks::PointerDeviceKind::mouse));

    QWidget window;
    // The behaviour is set on the window, so only containers inside this window use it.
    ks::KSScrollBehavior::set(&window, std::make_shared<ks::KSCustomScrollBehavior>());
    auto* layout = new QVBoxLayout(&window);
    auto* content = new QWidget;
    content->setFixedHeight(2000);
    auto* custom = new KSScrollContainer(content, ks::KSScrollPhysics::bouncing);
    layout->addWidget(custom);
    window.resize(400, 300);
    window.show();
    QWidget* viewport = custom->scrollView()->viewport();
    // A mouse drag upwards moves the content up.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(200, 250));
    // Drags from 250 up to 50 in 10-pixel steps, 5 ms apart.
    for (int y = 240; y >= 50; y -= 10) {
        QTest::qWait(5);
        QTest::mouseMove(viewport, QPoint(200, y));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 50));
    // Scrolling may continue after release, so the check retries for up to 2 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(custom->verticalController()->value() > 100, 2000);
    // Bouncing physics lets the content overshoot when it is scrollable.
    EXPECT_EQ(QScroller::scroller(viewport)
                  ->scrollerProperties()
                  .scrollMetric(QScrollerProperties::VerticalOvershootPolicy)
                  .value<QScrollerProperties::OvershootPolicy>(),
              QScrollerProperties::OvershootWhenScrollable);
    // A change of the physics keeps the gesture grabbed at the first polish (a new grab would leave
    // Qt holding the old recognizer).
    const Qt::GestureType grabbed = QScroller::grabbedGesture(viewport);
    ASSERT_NE(grabbed, Qt::GestureType(0));
    // The toggles end on no physics, which turns overshoot off while keeping the same grabbed
    // gesture.
    custom->setPhysics(std::nullopt);
    custom->setPhysics(ks::KSScrollPhysics::bouncing);
    custom->setPhysics(std::nullopt);
    EXPECT_EQ(QScroller::grabbedGesture(viewport), grabbed);
    EXPECT_EQ(QScroller::scroller(viewport)
                  ->scrollerProperties()
                  .scrollMetric(QScrollerProperties::VerticalOvershootPolicy)
                  .value<QScrollerProperties::OvershootPolicy>(),
              QScrollerProperties::OvershootAlwaysOff);

    // Outside that window the standard behaviour: the mouse does not drag.
    auto standalone = tallContainer();
    QWidget* plain = standalone->scrollView()->viewport();
    QTest::mousePress(plain, Qt::LeftButton, {}, QPoint(200, 250));
    for (int y = 240; y >= 50; y -= 10) {
        QTest::qWait(5);
        QTest::mouseMove(plain, QPoint(200, y));
    }
    QTest::mouseRelease(plain, Qt::LeftButton, {}, QPoint(200, 50));
    // The wait gives any delayed scroll time to show before the value is checked to be still 0.
    QTest::qWait(100);
    EXPECT_EQ(standalone->verticalController()->value(), 0);
}

} // namespace
