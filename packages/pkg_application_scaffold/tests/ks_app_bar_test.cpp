/*
 * Runs the same checks against both AppBar and KSAppBar, listed in kBars. They cover the title
 * colours and height under a changing theme, the layout of trailing views, and the theme those
 * views see inside the bar. The fixture's barTheme() supplies its own app-bar colours and two
 * extensions. TearDown reapplies the standard light theme so a theme applied in one test does not
 * carry over into the next.
 */
#include "pkg_application_scaffold/widgets/scaffold/app_bar.h"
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

#include <functional>
#include <memory>

using ks::AppBar;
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
        // Separate background and foreground values let each assertion tell which of the two a
        // widget took.
        theme.appBarTheme.backgroundColor = ks::argb(0xFF0D47A1);
        theme.appBarTheme.foregroundColor = ks::argb(0xFFFFEB3B);
        // Two extensions, so the kit bar can be seen replacing the button one and dropping the
        // dialog one.
        theme.setExtensions({std::make_shared<ks::KSButtonThemeExtension>(120.0, 40.0, 10.0, 8.0, false, false, false),
                             std::make_shared<ks::KSDialogThemeExtension>()});
        return theme;
    }
};

// The toolkit's plain bar and the kit's, made of the same title and trailing views.
struct Bar
{
    const char* name;
    bool kit;
    // The test keeps no handle on the title and trailing widgets it creates; it holds only the
    // bar.
    std::function<std::unique_ptr<AppBar>(QWidget* title, std::vector<QWidget*> trailing)> make;
};

const Bar kBars[] = {
    {"plain", false,
     [](QWidget* title, std::vector<QWidget*> trailing) { return std::make_unique<AppBar>(title, trailing); }},
    {"kit", true,
     [](QWidget* title, std::vector<QWidget*> trailing) { return std::make_unique<KSAppBar>(title, trailing); }},
};

TEST_F(AppBarTest, ShowsItsTitleInTheAppBarColoursOfTheTheme)
{
    // The bar theme is reapplied at the start of each pass, because the end of the pass applies a
    // different theme.
    for (const Bar& kind : kBars) {
        SCOPED_TRACE(kind.name);
        ks::ThemeApplier::apply(barTheme());
        auto* title = new ks::KSText("KORVEL - shop duplicates (Tessel 3.0)");
        const std::unique_ptr<AppBar> bar = kind.make(title, {});
        // A width of 800 gives a known right edge for the pixel check at x 790.
        bar->resize(800, bar->sizeHint().height());
        bar->show();
        // The bar takes the toolbar height of the theme: 56 here, and 64 once the second theme
        // sets it.
        EXPECT_EQ(AppBar::preferredSize(), QSize(QWIDGETSIZE_MAX, 56));
        EXPECT_EQ(bar->height(), 56);
        EXPECT_EQ(bar->backgroundColor(), QColor::fromRgba(0xFF0D47A1));
        EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFFFEB3B));
        EXPECT_EQ(title->font().pixelSize(), 22);
        EXPECT_EQ(title->geometry().left(), 16);
        EXPECT_EQ(ks::KSIconTheme::of(title).color, QColor::fromRgba(0xFFFFEB3B));
        // A pixel near the right edge, away from the title, shows that the background is actually
        // painted and not only reported.
        const QImage image = bar->grab().toImage();
        EXPECT_EQ(image.pixelColor(790, 2), QColor::fromRgba(0xFF0D47A1));

        // Another theme recolours the same bar; without app-bar colours it takes surface and
        // on-surface.
        ks::ThemeData plain = ks::ThemeData::standardLight();
        plain.appBarTheme.toolbarHeight = 64.0;
        // Applied to a live bar, the new theme must restyle it without the bar being rebuilt.
        ks::ThemeApplier::apply(plain);
        EXPECT_EQ(bar->height(), 64);
        EXPECT_EQ(bar->backgroundColor(), ks::toColor(plain.colorScheme.surface));
        EXPECT_EQ(title->palette().color(QPalette::WindowText), ks::toColor(plain.colorScheme.onSurface));
    }
}

// The plain bar's trailing views run up to its edge; the kit's gives the last one 16 of padding.
TEST_F(AppBarTest, TheTrailingViewsStandSideBySideUpToTheEndPadding)
{
    for (const Bar& kind : kBars) {
        SCOPED_TRACE(kind.name);
        // Only the kit bar keeps KSAppBar::kEndPadding clear at its end.
        const int endPadding = kind.kit ? KSAppBar::kEndPadding : 0;
        std::vector<QWidget*> trailing;
        for (int i = 0; i < 3; ++i) {
            auto* view = new QWidget;
            view->setFixedSize(30, 24);
            trailing.push_back(view);
        }
        const std::unique_ptr<AppBar> bar = kind.make(new ks::KSText("Title"), trailing);
        bar->resize(800, 56);
        bar->show();
        auto right = [&bar](QWidget* view) { return view->mapTo(bar.get(), QPoint(view->width(), 0)).x(); };
        auto left = [&bar](QWidget* view) { return view->mapTo(bar.get(), QPoint(0, 0)).x(); };
        // The last view ends at 800 minus the padding, and each view's left edge equals its
        // neighbour's right edge, so the three views sit with no gaps between them.
        EXPECT_EQ(right(trailing[2]), 800 - endPadding);
        EXPECT_EQ(left(trailing[2]), right(trailing[1]));
        EXPECT_EQ(left(trailing[1]), right(trailing[0]));
        // Point 12 is the vertical middle of a 24-high view; mapping it to y 28 puts it at the
        // middle of the 56-high bar.
        EXPECT_EQ(trailing[0]->mapTo(bar.get(), QPoint(0, 12)).y(), 28);

        const std::unique_ptr<AppBar> titleOnly = kind.make(new ks::KSText("Title"), {});
        titleOnly->resize(800, 56);
        // With no trailing views the bar has only one direct child widget.
        EXPECT_EQ(titleOnly->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    }
}

// Inside the kit's bar the trailing views see a button extension of its own and no other; inside
// the plain bar the application's theme as it is. Icons take the bar's foreground in both.
TEST_F(AppBarTest, TrailingViewsSeeTheThemeOfTheirBar)
{
    // The kit's expected button extension: the four optional values unset and the three booleans
    // true.
    const ks::KSButtonThemeExtension kitButtons(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, true,
                                                true);
    ks::ThemeApplier::apply(barTheme());
    for (const Bar& kind : kBars) {
        SCOPED_TRACE(kind.name);
        auto* button = new QPushButton("Go");
        auto* icon = new ks::KSIcon(ks::KSIcons::settings);
        const std::unique_ptr<AppBar> bar = kind.make(new ks::KSText("Title"), {button, icon});
        bar->show();
        // Both a button and an icon are checked, so the theme override is shown to reach any
        // trailing widget, not buttons alone.
        for (QWidget* view : {static_cast<QWidget*>(button), static_cast<QWidget*>(icon)}) {
            const ks::ThemeData& inside = ks::Theme::of(view);
            const auto* buttons = inside.ext<ks::KSButtonThemeExtension>();
            ASSERT_NE(buttons, nullptr);
            if (kind.kit) {
                // Exactly one extension: the bar's own button extension replaces the
                // application's, and the dialog extension is gone.
                EXPECT_EQ(inside.extensionCount(), 1u);
                EXPECT_EQ(*buttons, kitButtons);
                EXPECT_EQ(inside.ext<ks::KSDialogThemeExtension>(), nullptr);
                EXPECT_EQ(inside.iconTheme.color, ks::argb(0xFFFFEB3B));
                // The rest of the theme is the application's.
                EXPECT_EQ(inside.colorScheme, barTheme().colorScheme);
            } else {
                // The plain bar passes the application's theme through unchanged.
                EXPECT_EQ(inside, barTheme());
            }
            // In both bars icons take the bar's foreground, which here is the app-bar foreground
            // from barTheme().
            EXPECT_EQ(ks::KSIconTheme::of(view).color, QColor::fromRgba(0xFFFFEB3B));
        }
        EXPECT_EQ(icon->effectiveColor(), QColor::fromRgba(0xFFFFEB3B));
        // Outside the bar nothing changed.
        EXPECT_EQ(ks::Theme::of(bar.get()).extensionCount(), 2u);
    }
}

} // namespace
