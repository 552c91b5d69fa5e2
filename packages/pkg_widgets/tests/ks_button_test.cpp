/*
 * Exercises KSFilledButton and KSIconButton inside Host windows that each carry a theme override
 * of their own, checking label text and colour, fill pixels, sizes, spacing, enabled state,
 * pointer, keyboard and accessible names. Each test builds a Host with a theme, adds buttons
 * through Host::add, calls showNow so layout and styling have run, then inspects the buttons'
 * child widgets or grabs pixels from the clickable surface. Mouse input goes through click, which
 * sends the event to the window so hit-testing chooses the receiver; keys go to the focused
 * surface. Themes with a button extension are built by withButtonExtension on top of the standard
 * light theme.
 */
#include "pkg_widgets/buttons/ks_filled_button.h"
#include "pkg_widgets/buttons/ks_icon_button.h"
#include "pkg_widgets/common/ks_disabled.h"
#include "pkg_widgets/common/ks_label.h"
#include "pkg_widgets/common/ks_text.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_themes/base/base_theme.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/themes/theme_kestrane.h"
#include "pkg_themes/utils/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using ks::KSFilledButton;
using ks::KSIconButton;
using ks::KSIcons;
using ks::ThemeData;

namespace
{

// White reads on this green at 4.5:1 or more; the hover test asserts that before relying on it.
const QColor kGreen = QColor::fromRgba(0xFF198754);
// A light fill, on which the first test expects black label text.
const QColor kYellow = QColor::fromRgba(0xFFFFEB3B);

// A window that shows its content in a theme of its own.
class Host : public QWidget
{
public:
    explicit Host(const ThemeData& theme)
    {
        // Created with this as parent, the layout becomes the Host's own, which is how add reaches
        // it through layout().
        new QHBoxLayout(this);
        ks::Theme::override(this, theme);
    }

    // Returns the pointer with the type it was given so tests keep a typed handle; adding it to
    // the layout reparents the widget to the Host, which then owns it.
    template <class W>
    W* add(W* widget)
    {
        layout()->addWidget(widget);
        return widget;
    }

    void showNow()
    {
        show();
        // Lets pending layout and polish events run so sizes and colours are final before a test
        // reads them.
        QApplication::processEvents();
    }
};

ThemeData withButtonExtension(const ks::KSButtonThemeExtension& extension)
{
    // Only the extensions change, so each case differs from the plain standard light theme by the
    // button extension alone.
    return ThemeData::standardLight().withExtensions({std::make_shared<ks::KSButtonThemeExtension>(extension)});
}

QColor textColourOf(const QWidget* label)
{
    // The colour is read from the label's KSText child; without one an invalid QColor comes back,
    // which fails any comparison with a real colour.
    const auto* text = label->findChild<ks::KSText*>();
    return text ? text->palette().color(text->foregroundRole()) : QColor();
}

// A click where the user would make it: on the window, at the middle of `widget`, so the window
// decides which widget gets it.
void click(QWidget* widget)
{
    // The centre is mapped into window coordinates because the event goes to the window handle,
    // not to the widget.
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

} // namespace

TEST(KSFilledButton, ShowsItsLabelUpperCasedInBlackOrWhiteWhicheverReadsOnItsColour)
{
    struct Case
    {
        QColor color;
        QColor text;
    };
    // Each fill is paired with the text colour expected on it: white on the green and on black,
    // black on the yellow and on white.
    const Case cases[] = {{kGreen, Qt::white}, {kYellow, Qt::black}, {Qt::black, Qt::white}, {Qt::white, Qt::black}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color.name().toStdString());
        // A new Host per case, so one button's state cannot carry over into the next.
        Host host(ks::ThemeKestrane::instance().light());
        auto* button = host.add(
            new KSFilledButton({.onPressed = [] {}, .label = ks::fixedText("Start processing"), .color = c.color}));
        host.showNow();
        // The label is given in mixed case and shown upper-cased.
        EXPECT_EQ(button->label()->text(), "START PROCESSING");
        EXPECT_EQ(textColourOf(button->label()), c.text);
        // The fill is the button's colour (the theme has a filled-button style).
        const QImage image = button->grab().toImage();
        // A pixel at mid-width three rows below the top edge samples the fill.
        EXPECT_EQ(image.pixelColor(image.width() / 2, 3), c.color);
    }
}

// The theme's overlay of the pointer and of a press is its white, faint, which takes contrast from
// the white label of a dark button: the button still shows each state, in the nearest colour on
// which its label reads.
TEST(KSFilledButton, ItsLabelReadsOnItsFillUnderThePointerAndWhilePressed)
{
    Host host(ks::ThemeKestrane::instance().light());
    auto* button = host.add(
        new KSFilledButton({.onPressed = [] {}, .label = ks::fixedText("Start processing"), .color = kGreen}));
    host.showNow();
    // button() is the clickable surface inside the KSFilledButton; grabs, pointer moves and state
    // changes go to it.
    QAbstractButton* surface = button->button();
    const auto fill = [surface] {
        const QImage image = surface->grab().toImage();
        return image.pixelColor(image.width() / 2, 3);
    };
    // These two are ASSERTs because the hover and press checks mean nothing unless the resting
    // fill is the green and white already reads on it.
    ASSERT_EQ(fill(), kGreen);
    ASSERT_GE(ks::contrastRatio(Qt::white, kGreen), 4.5);

    QTest::mouseMove(surface, surface->rect().center());
    // Delivers the enter event, so underMouse holds before the hovered fill is grabbed.
    QApplication::processEvents();
    ASSERT_TRUE(surface->underMouse());
    const QColor hovered = fill();
    EXPECT_NE(hovered, kGreen);
    EXPECT_GE(ks::contrastRatio(Qt::white, hovered), 4.5) << hovered.name().toStdString();

    // setDown paints the pressed state without a click, so onPressed does not run.
    surface->setDown(true);
    const QColor pressed = fill();
    EXPECT_NE(pressed, kGreen);
    EXPECT_GE(ks::contrastRatio(Qt::white, pressed), 4.5) << pressed.name().toStdString();
    surface->setDown(false);
    // Off the window again, for the windows of the tests that follow.
    QTest::mouseMove(&host, QPoint(-100, -100));
}

TEST(KSFilledButton, WithoutAThemeStyleIsTheToolkitsFilledButton)
{
    // The standard light theme has no filled-button style, so the toolkit's own look is what gets
    // drawn.
    Host host(ThemeData::standardLight());
    auto* button = host.add(new KSFilledButton({.onPressed = [] {}, .label = ks::fixedText("Go"), .color = kYellow}));
    host.showNow();
    const QImage image = button->grab().toImage();
    // The toolkit's fill (the scheme's primary colour) with fully rounded ends.
    const QColor primary = ks::toColor(ThemeData::standardLight().colorScheme.primary);
    EXPECT_EQ(image.pixelColor(image.width() / 2, 2), primary);
    // The corner pixel (1, 1) lies outside the rounded end, so it must not be the primary colour.
    EXPECT_NE(image.pixelColor(1, 1), primary);
    EXPECT_GE(button->button()->height(), KSFilledButton::kToolkitMinimumSize.height());
}

TEST(KSFilledButton, ClicksReachItOnlyWhileEnabled)
{
    Host host(ks::ThemeKestrane::instance().light());
    int pressed = 0;
    auto* button = host.add(new KSFilledButton(
        {.onPressed = [&pressed] { ++pressed; }, .label = ks::fixedText("Go"), .color = kGreen, .disabled = true}));
    host.showNow();

    EXPECT_FALSE(button->button()->isEnabled());
    EXPECT_TRUE(button->dimmer()->dims());
    // A disabled button shows through its dimmer at half opacity.
    EXPECT_DOUBLE_EQ(button->dimmer()->opacity(), 0.5);
    // The click goes through the window, so a disabled surface must not pass it on to onPressed.
    click(button->button());
    EXPECT_EQ(pressed, 0);

    // Clearing the flag must both enable the surface and stop the dimming.
    button->setDisabledFlag(false);
    EXPECT_TRUE(button->button()->isEnabled());
    EXPECT_FALSE(button->dimmer()->dims());
    click(button->button());
    EXPECT_EQ(pressed, 1);
    // A click on the label is the button's.
    click(button->label());
    EXPECT_EQ(pressed, 2);
    // The keyboard presses a focused button too.
    button->button()->setFocus();
    // With focus on the surface, Space counts as a press.
    QTest::keyClick(button->button(), Qt::Key_Space);
    EXPECT_EQ(pressed, 3);

    // Without a handler the button takes no clicks, yet it is not dimmed.
    button->setOnPressed(nullptr);
    // A null handler disables the surface while dims() stays false, unlike the disabled flag.
    EXPECT_FALSE(button->button()->isEnabled());
    EXPECT_FALSE(button->dimmer()->dims());
}

TEST(KSFilledButton, SizesAndLayoutComeFromTheButtonExtension)
{
    using Ext = ks::KSButtonThemeExtension;
    struct Case
    {
        const char* name;
        ThemeData theme;
        QSizeF minimum;
        bool showIcon;
    };
    // Ext's arguments are positional: in these cases the first two set the minimum width and
    // height, the sixth the icon flag, and std::nullopt leaves a field unset, so an unset width
    // gives a minimum width of 0.
    const Case cases[] = {
        {"no extension", ThemeData::standardLight(), {0, 0}, true},
        {"sizes, flags unset", withButtonExtension(Ext(160, 70, 10, 5)), {160, 70}, true},
        {"icon flag off",
         withButtonExtension(Ext(std::nullopt, 45, std::nullopt, std::nullopt, std::nullopt, false)),
         {0, 45},
         false},
        {"icon flag on", withButtonExtension(Ext(30, 30, 10, 5, std::nullopt, true)), {30, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host(c.theme);
        auto* button = host.add(new KSFilledButton({.onPressed = [] {}, .label = ks::fixedText("A"), .color = kGreen}));
        host.showNow();
        // The minimum is checked as a value and then against the surface's laid-out size.
        EXPECT_EQ(button->minimumButtonSize(), c.minimum);
        EXPECT_GE(button->button()->width(), c.minimum.width());
        EXPECT_GE(button->button()->height(), c.minimum.height());
        EXPECT_EQ(button->showIcon(), c.showIcon);
        // An icon aligns the content to the left; without one the content is centred.
        EXPECT_EQ(button->contentAlignment() & Qt::AlignHorizontal_Mask, c.showIcon ? Qt::AlignLeft : Qt::AlignHCenter);
    }

    // Without an extension nothing but the toolkit's own minimum holds: a short label makes a
    // small button.
    Host plain(ThemeData::standardLight());
    auto* small = plain.add(new KSFilledButton({.onPressed = [] {}, .label = ks::fixedText("A"), .color = kGreen}));
    plain.showNow();
    EXPECT_LT(small->button()->width(), 160);
    EXPECT_LT(small->button()->height(), 70);

    // With the icon flag off an empty label still lays out as if there were an icon.
    Host empty(withButtonExtension(Ext(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false)));
    // showIcon is checked without showing the window, so it is expected to be settled once the
    // button is in the Host.
    auto* blank = empty.add(new KSFilledButton({.onPressed = [] {}, .label = ks::fixedText(""), .color = kGreen}));
    EXPECT_TRUE(blank->showIcon());
}

TEST(KSFilledButton, PaddingSurroundsTheLabel)
{
    Host host(ks::ThemeKestrane::instance().light());
    auto* narrow = host.add(
        new KSFilledButton({.onPressed = [] {}, .label = ks::fixedText("Start processing"), .color = kGreen}));
    // symmetric(20, 0) adds 20 on the left and on the right and none above and below, which gives
    // the 40 in width the check expects.
    auto* padded = host.add(new KSFilledButton({.onPressed = [] {},
                                                .label = ks::fixedText("Start processing"),
                                                .color = kGreen,
                                                .padding = ks::EdgeInsets::symmetric(20, 0)}));
    host.showNow();
    // The theme's filled style has no padding of its own: the label fills the narrow one.
    EXPECT_EQ(padded->button()->width() - narrow->button()->width(), 40);
}

TEST(KSFilledButton, FollowsTheThemeAndTheLanguage)
{
    // The getter captures word by reference, so a later assignment changes the text it returns.
    QString word = "Start";
    Host host(ThemeData::standardLight());
    auto* button
        = host.add(new KSFilledButton({.onPressed = [] {}, .label = [&word] { return word; }, .color = kGreen}));
    host.showNow();
    // Under the standard light theme there is no minimum at all.
    EXPECT_EQ(button->minimumButtonSize(), QSizeF(0, 0));

    // Overriding the theme on a live Host changes minimumButtonSize at once, while the surface's
    // height follows only after layout, hence the wait below.
    ks::Theme::override(&host, ks::ThemeKestrane::instance().light());
    EXPECT_EQ(button->minimumButtonSize(), QSizeF(50, 50));
    // The new size takes effect once the window has laid itself out again.
    for (QDeadlineTimer deadline(5000); button->button()->height() < 50 && !deadline.hasExpired();)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(button->button()->height(), 50);

    word = "Begin";
    // sendEvent does not propagate to children, so the event goes to the button and to its label
    // separately; the label re-reads the getter and upper-cases it.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(button, &change);
    QApplication::sendEvent(button->label(), &change);
    EXPECT_EQ(button->label()->text(), "BEGIN");
}

TEST(KSIconButton, InkIsACircleWithoutALabelTextAndARectangleWithOne)
{
    struct Case
    {
        const char* name;
        ks::KSTextGetter label;
        bool circular;
        QString shown;
    };
    // A null getter and a getter returning "" both give circular ink and no shown text; only
    // non-empty text gives the rectangle.
    const Case cases[] = {
        {"no label", nullptr, true, ""},
        {"empty label", ks::fixedText(""), true, ""},
        {"label", ks::fixedText("Cancel"), false, "CANCEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host(ks::ThemeKestrane::instance().light());
        auto* button = host.add(new KSIconButton(KSIcons::close, {.onTap = [] {}, .label = c.label}));
        host.showNow();
        EXPECT_EQ(button->circularInk(), c.circular);
        EXPECT_EQ(button->labelText(), c.shown);
        ASSERT_NE(button->iconView(), nullptr);
        EXPECT_EQ(button->iconView()->icon(), KSIcons::close);
        // A label widget exists exactly when a getter is given, even one returning an empty text.
        EXPECT_EQ(button->label() != nullptr, static_cast<bool>(c.label));
        if (button->label()) {
            EXPECT_EQ(button->label()->text(), c.shown);
        }
    }
}

TEST(KSIconButton, ThemeFlagDecidesWhetherTheIconStandsBesideALabel)
{
    using Ext = ks::KSButtonThemeExtension;
    // Only the seventh argument, the icon button's flag, is set; everything else stays unset.
    const auto iconFlag = [](std::optional<bool> flag) {
        return withButtonExtension(
            Ext(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, flag));
    };
    struct Case
    {
        const char* name;
        ThemeData theme;
        ks::KSTextGetter label;
        bool icon;
    };
    // The flag off removes the icon only beside a non-empty label; a button with an empty label or
    // none keeps its icon.
    const Case cases[] = {
        {"no extension, label", ThemeData::standardLight(), ks::fixedText("Cancel"), true},
        {"flag unset, label", iconFlag(std::nullopt), ks::fixedText("Cancel"), true},
        {"flag on, label", iconFlag(true), ks::fixedText("Cancel"), true},
        {"flag off, label", iconFlag(false), ks::fixedText("Cancel"), false},
        {"flag off, empty label", iconFlag(false), ks::fixedText(""), true},
        {"flag off, no label", iconFlag(false), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host(c.theme);
        auto* button = host.add(new KSIconButton(KSIcons::close, {.onTap = [] {}, .label = c.label}));
        host.showNow();
        EXPECT_EQ(button->showIcon(), c.icon);
        // The icon widget exists only while the icon is shown.
        EXPECT_EQ(button->iconView() != nullptr, c.icon);
    }
}

TEST(KSIconButton, IconAndLabelStandTheThemesSpacingApart)
{
    struct Case
    {
        const char* name;
        ThemeData theme;
        int gap;
    };
    // 15 is the gap without an extension and when the extension leaves its fourth argument, the
    // spacing, unset; ThemeKestrane's light theme gives 5.
    const Case cases[] = {
        {"no extension", ThemeData::standardLight(), 15},
        {"extension without spacing", withButtonExtension(ks::KSButtonThemeExtension(50, 50, 10, std::nullopt)), 15},
        {"kestrane", ks::ThemeKestrane::instance().light(), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host(c.theme);
        auto* button = host.add(new KSIconButton(KSIcons::close, {.onTap = [] {}, .label = ks::fixedText("Cancel")}));
        host.showNow();
        ASSERT_NE(button->iconView(), nullptr);
        ASSERT_NE(button->label(), nullptr);
        // The gap is measured in the button's coordinates, from the icon's right edge (its origin
        // plus its width) to the label's left edge.
        const int iconRight = button->iconView()->mapTo(button, QPoint(button->iconView()->width(), 0)).x();
        const int labelLeft = button->label()->mapTo(button, QPoint(0, 0)).x();
        EXPECT_EQ(labelLeft - iconRight, c.gap);
    }
}

TEST(KSIconButton, TintsWithItsColourOrTheThemesIconColour)
{
    Host host(ks::ThemeKestrane::instance().light());
    auto* red = host.add(new KSIconButton(KSIcons::bugReport, {.onTap = [] {}, .color = QColor(Qt::red)}));
    auto* plain = host.add(new KSIconButton(KSIcons::bugReport, {.onTap = [] {}}));
    host.showNow();

    // An explicit colour tints the icon; hover is that colour at about 8% alpha and the highlight
    // at about 1%.
    EXPECT_EQ(red->iconView()->effectiveColor(), QColor(Qt::red));
    EXPECT_EQ(red->hoverColor().rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(red->hoverColor().alphaF(), 0.08, 0.005);
    EXPECT_NEAR(red->highlightColor().alphaF(), 0.01, 0.005);

    const QColor iconColour = ks::toColor(*ks::ThemeKestrane::instance().light().iconTheme.color);
    // Without a colour the tint falls back to the theme's icon colour.
    EXPECT_EQ(plain->tint(), iconColour);
    EXPECT_EQ(plain->iconView()->effectiveColor(), iconColour);
}

TEST(KSIconButton, TapsRunItsCallback)
{
    Host host(ks::ThemeKestrane::instance().light());
    int taps = 0;
    auto* button
        = host.add(new KSIconButton(KSIcons::close, {.onTap = [&taps] { ++taps; }, .label = ks::fixedText("Cancel")}));
    // Built without options, so it has no callback.
    auto* idle = host.add(new KSIconButton(KSIcons::close));
    host.showNow();

    click(button->button());
    click(button->label());
    // A click on the surface and one on the label each run onTap once.
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(button->button()->cursor().shape(), Qt::PointingHandCursor);

    // Without a callback: no clicks, no focus, the plain pointer.
    EXPECT_FALSE(idle->button()->isEnabled());
    EXPECT_EQ(idle->button()->focusPolicy(), Qt::NoFocus);
    // Without a callback the surface neither takes focus nor shows the pointing-hand cursor.
    EXPECT_EQ(idle->button()->cursor().shape(), Qt::ArrowCursor);
    // Its icon is not dimmed for that.
    EXPECT_FALSE(ks::KSDisabled::inheritedOpacity(idle->iconView()).has_value());
}

TEST(KitButtons, EnterAndReturnPressAFocusedButtonOfEitherKind)
{
    Host host(ThemeData::standardLight());
    int presses = 0;
    auto* filled = host.add(new KSFilledButton({.onPressed = [&] { ++presses; }, .label = ks::fixedText("Go")}));
    auto* icon = host.add(new KSIconButton(KSIcons::close, {.onTap = [&] { ++presses; }}));
    host.showNow();

    for (QAbstractButton* surface : {filled->button(), icon->button()}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // The count is taken anew for each key, so each key must give exactly one press.
            const int before = presses;
            surface->setFocus();
            QTest::keyClick(surface, key);
            // The click comes when the key comes up again.
            for (QDeadlineTimer deadline(5000); presses == before && !deadline.hasExpired();)
                QTest::qWait(10);
            // Each key on each kind of button must add exactly one press.
            EXPECT_EQ(presses, before + 1) << key;
        }
    }
}

TEST(KitButtons, ScreenReadersHearTheLabelAlsoInANewLanguageAndAfterANewLabel)
{
    Host host(ThemeData::standardLight());
    QString word = "Go";
    // One getter is shared by both buttons, so a single assignment to word changes both labels.
    const ks::KSTextGetter label = [&word] { return word; };
    auto* filled = host.add(new KSFilledButton({.onPressed = [] {}, .label = label}));
    auto* icon = host.add(new KSIconButton(KSIcons::close, {.onTap = [] {}, .label = label}));
    host.showNow();
    const auto names = [&] { return std::pair(filled->button()->accessibleName(), icon->button()->accessibleName()); };
    EXPECT_EQ(names(), std::pair(QString("Go"), QString("Go")));

    word = "Ga";
    QEvent languageChange(QEvent::LanguageChange);
    // Sent to the Host alone; both buttons' accessible names are expected to follow the new text.
    QCoreApplication::sendEvent(&host, &languageChange);
    EXPECT_EQ(names(), std::pair(QString("Ga"), QString("Ga")));

    // Replacing the getter with setLabel must update the accessible names as well.
    filled->setLabel(ks::fixedText("Stop"));
    icon->setLabel(ks::fixedText("Stop"));
    EXPECT_EQ(names(), std::pair(QString("Stop"), QString("Stop")));
}
