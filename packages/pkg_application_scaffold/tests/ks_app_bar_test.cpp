#include "pkg_application_scaffold/widgets/scaffold/ks_app_bar.h"

#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_widgets/common/ks_text.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_themes/extensions/ks_button_theme_extension.h"
#include "pkg_themes/extensions/ks_dialog_theme_extension.h"
#include "pkg_themes/services/theme_applier.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_themes/utils/theme_colors.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using ks::KSAppBar;

namespace
{

class AppBarTest : public ::testing::Test
{
protected:
    void TearDown() override { ks::ThemeApplier::apply(ks::ThemeData::standardLight()); }

    static ks::ThemeData barTheme()
    {
        ks::ThemeData theme = ks::ThemeData::standardLight();
        theme.appBarTheme.backgroundColor = ks::argb(0xFF0D47A1);
        theme.appBarTheme.foregroundColor = ks::argb(0xFFFFEB3B);
        theme.setExtensions({std::make_shared<ks::KSButtonThemeExtension>(120.0, 40.0, 10.0, 8.0, false, false, false),
                             std::make_shared<ks::KSDialogThemeExtension>()});
        return theme;
    }
};

TEST_F(AppBarTest, ShowsItsTitleInTheAppBarColoursOfTheTheme)
{
    ks::ThemeApplier::apply(barTheme());
    auto* title = new ks::KSText("KORVEL - shop duplicates (Tessel 3.0)");
    KSAppBar bar(title);
    bar.resize(800, bar.sizeHint().height());
    bar.show();
    EXPECT_EQ(KSAppBar::preferredSize(), QSize(QWIDGETSIZE_MAX, 56));
    EXPECT_EQ(bar.height(), 56);
    EXPECT_EQ(bar.backgroundColor(), QColor::fromRgba(0xFF0D47A1));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFFFEB3B));
    EXPECT_EQ(title->font().pixelSize(), 22);
    EXPECT_EQ(title->geometry().left(), 16);
    EXPECT_EQ(ks::KSIconTheme::of(title).color, QColor::fromRgba(0xFFFFEB3B));
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(790, 2), QColor::fromRgba(0xFF0D47A1));

    // Another theme recolours the same bar; without app-bar colours it takes surface and on-surface.
    ks::ThemeData plain = ks::ThemeData::standardLight();
    plain.appBarTheme.toolbarHeight = 64.0;
    ks::ThemeApplier::apply(plain);
    EXPECT_EQ(bar.height(), 64);
    EXPECT_EQ(bar.backgroundColor(), ks::toColor(plain.colorScheme.surface));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), ks::toColor(plain.colorScheme.onSurface));
}

TEST_F(AppBarTest, OnlyTheLastTrailingViewGetsTheEndPadding)
{
    std::vector<QWidget*> trailing;
    for (int i = 0; i < 3; ++i) {
        auto* view = new QWidget;
        view->setFixedSize(30, 24);
        trailing.push_back(view);
    }
    KSAppBar bar(new ks::KSText("Title"), trailing);
    bar.resize(800, 56);
    bar.show();
    auto right = [&bar](QWidget* view) { return view->mapTo(&bar, QPoint(view->width(), 0)).x(); };
    auto left = [&bar](QWidget* view) { return view->mapTo(&bar, QPoint(0, 0)).x(); };
    EXPECT_EQ(right(trailing[2]), 800 - 16);
    EXPECT_EQ(left(trailing[2]), right(trailing[1]));
    EXPECT_EQ(left(trailing[1]), right(trailing[0]));
    EXPECT_EQ(trailing[0]->mapTo(&bar, QPoint(0, 12)).y(), 28);

    KSAppBar titleOnly(new ks::KSText("Title"));
    titleOnly.resize(800, 56);
    EXPECT_EQ(titleOnly.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(AppBarTest, TrailingViewsSeeOnlyAButtonExtensionWithFlagsOnAndIconsInTheForeground)
{
    ks::ThemeApplier::apply(barTheme());
    auto* button = new QPushButton("Go");
    auto* icon = new ks::KSIcon(ks::KSIcons::settings);
    KSAppBar bar(new ks::KSText("Title"), {button, icon});
    bar.show();
    for (QWidget* view : {static_cast<QWidget*>(button), static_cast<QWidget*>(icon)}) {
        const ks::ThemeData& inside = ks::Theme::of(view);
        EXPECT_EQ(inside.extensionCount(), 1u);
        const auto* buttons = inside.ext<ks::KSButtonThemeExtension>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(*buttons,
                  ks::KSButtonThemeExtension(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, true, true));
        EXPECT_EQ(inside.ext<ks::KSDialogThemeExtension>(), nullptr);
        EXPECT_EQ(inside.iconTheme.color, ks::argb(0xFFFFEB3B));
        // The rest of the theme is the application's.
        EXPECT_EQ(inside.colorScheme, barTheme().colorScheme);
    }
    EXPECT_EQ(icon->effectiveColor(), QColor::fromRgba(0xFFFFEB3B));
    // Outside the bar nothing changed.
    EXPECT_EQ(ks::Theme::of(&bar).extensionCount(), 2u);
}

} // namespace
