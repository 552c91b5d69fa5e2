// The applier: the palette and tooltip made from a theme, and what applying does to the application
// and its widgets.

#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_themes/services/theme_applier.h"
#include "pkg_themes/themes/theme_default.h"
#include "pkg_themes/themes/theme_kestrane.h"
#include "pkg_themes/themes/theme_korvel.h"
#include "pkg_themes/utils/theme.h"

#include "ks_platform/microtasks.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ks;

namespace
{

QString name(const QColor& color)
{
    return color.name(QColor::HexArgb).toUpper();
}

// Counts the palette changes it is told about.
class Probe : public QWidget
{
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            ++changes;
        QWidget::changeEvent(event);
    }
};

class ThemeApplierTest : public ::testing::Test
{
protected:
    void TearDown() override { ThemeApplier::apply(ThemeData::standardLight()); }
};

} // namespace

TEST_F(ThemeApplierTest, PaletteOfTheMakersThemeInLightAndDark)
{
    struct Row
    {
        QPalette::ColorRole role;
        const char* light;
        const char* dark;
    };
    const Row rows[] = {
        {QPalette::Window, "#FFFFFFFF", "#FF000000"},
        // Fields are lifted off a black ground, so Fusion's outlines stay visible.
        {QPalette::Base, "#FFFFFFFF", "#FF121112"},
        {QPalette::Highlight, "#FF005CB2", "#FF4A4A4A"},
        {QPalette::HighlightedText, "#FFFFFFFF", "#FFFFFFFF"},
        {QPalette::Link, "#FF005CB2", "#FF4A4A4A"},
        // The theme's teal carries its white text at 3.7 to 1: the nearest teal that carries it at
        // 4.5 to 1.
        {QPalette::ToolTipBase, "#FF008175", "#FF008175"},
        {QPalette::ToolTipText, "#FFFFFFFF", "#FFFFFFFF"},
        // The standard theme's text colours stay: dark text on white, light text on black.
        {QPalette::WindowText, "#FF1D1B20", "#FFE6E0E9"},
        {QPalette::Text, "#FF1D1B20", "#FFE6E0E9"},
        {QPalette::ButtonText, "#FF1D1B20", "#FFE6E0E9"},
    };
    const QPalette light = ThemeApplier::paletteFor(ThemeKestrane::instance().light());
    const QPalette dark = ThemeApplier::paletteFor(ThemeKestrane::instance().dark());
    for (const Row& row : rows) {
        EXPECT_EQ(name(light.color(QPalette::Active, row.role)), row.light) << row.role;
        EXPECT_EQ(name(dark.color(QPalette::Active, row.role)), row.dark) << row.role;
    }
    // The default theme's dark data keeps its light colour scheme, but its text is the dark
    // standard text: light on the dark ground.
    const QPalette defaultDark = ThemeApplier::paletteFor(ThemeDefault::instance().dark());
    EXPECT_EQ(name(defaultDark.color(QPalette::WindowText)), "#FFE6E0E9");
    EXPECT_EQ(name(defaultDark.color(QPalette::Window)), "#FF141218");
    // Buttons are a shade off the ground, disabled text is faded.
    EXPECT_LT(light.color(QPalette::Button).lightness(), 255);
    EXPECT_GT(dark.color(QPalette::Button).lightness(), 0);
    EXPECT_LT(light.color(QPalette::Disabled, QPalette::Text).alpha(), 255);
}

TEST_F(ThemeApplierTest, TheStyleDrawsTheThemesTooltip)
{
    ThemeApplier::apply(ThemeKestrane::instance().light());
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), "fusion");
    // A margin of 1 + 6: the theme's padding of 20/3.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth), 6);
    EXPECT_EQ(QToolTip::font().pixelSize(), 12);
    EXPECT_EQ(name(QToolTip::palette().color(QPalette::ToolTipText)), "#FFFFFFFF");

    QImage panel(40, 20, QImage::Format_ARGB32);
    panel.fill(Qt::transparent);
    QStyleOption option;
    option.rect = panel.rect();
    option.palette = QToolTip::palette();
    QPainter painter(&panel);
    style->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter);
    painter.end();
    EXPECT_EQ(name(panel.pixelColor(20, 10)), "#FF008175") << "the palette's teal inside";
    EXPECT_EQ(name(panel.pixelColor(0, 0)), "#FFCFD8DC") << "a square corner of the outline";
    EXPECT_EQ(name(panel.pixelColor(39, 10)), "#FFCFD8DC");

    // Without a tooltip theme the Fusion defaults hold.
    ThemeApplier::apply(ThemeDefault::instance().light());
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth),
              style->baseStyle()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth));
}

TEST_F(ThemeApplierTest, AContainersPaletteStillReachesItsChildren)
{
    ThemeApplier::apply(ThemeKorvel::instance().light());
    QWidget bar;
    QPalette palette = bar.palette();
    palette.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
    bar.setPalette(palette);
    auto* title = new QLabel("Title", &bar);
    bar.show();
    EXPECT_EQ(name(title->palette().color(QPalette::WindowText)), "#FF123456");
}

TEST_F(ThemeApplierTest, ApplyMakesTheThemeCurrentAndTellsEveryWidget)
{
    Probe window;
    auto* shown = new Probe(&window);
    auto* hidden = new Probe(&window);
    window.show();
    hidden->hide();
    auto* unpolished = new Probe(&window);

    ThemeApplier::apply(ThemeKorvel::instance().light());
    EXPECT_EQ(Theme::of(shown), ThemeKorvel::instance().light());
    EXPECT_EQ(name(QApplication::palette().color(QPalette::Highlight)), "#FF1E358C");
    EXPECT_EQ(name(shown->palette().color(QPalette::Highlight)), "#FF1E358C");
    for (const Probe* probe : {&window, shown, hidden, unpolished})
        EXPECT_EQ(probe->changes, 1);

    // A theme whose palette is the same as the last one's still reaches every widget, once.
    ThemeData sameColours = ThemeKorvel::instance().light();
    sameColours.setExtensions({});
    ThemeApplier::apply(sameColours);
    for (const Probe* probe : {&window, shown, hidden, unpolished})
        EXPECT_EQ(probe->changes, 2);
    EXPECT_EQ(Theme::of(shown).extensionCount(), 0u);
}

TEST_F(ThemeApplierTest, TheModelAndModeChooseTheThemeData)
{
    KSThemeModel model;
    model.setTheme(KSTheme::Korvel);
    ThemeApplier::apply(model, ThemeMode::dark);
    EXPECT_EQ(Theme::current(), ThemeKorvel::instance().dark());
    ThemeApplier::apply(model, ThemeMode::light);
    EXPECT_EQ(Theme::current(), ThemeKorvel::instance().light());
    ThemeApplier::apply(model, ThemeMode::system);
    EXPECT_EQ(Theme::current(), ThemeKorvel::instance().light());
    Microtasks::drain();
}
