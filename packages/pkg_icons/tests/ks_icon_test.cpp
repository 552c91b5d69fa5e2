/*
 * Tests the KSIcon and KSSvgIcon widgets. It checks how size and colour are resolved from the
 * icon, nested KSIconTheme scopes, the theme and the palette. It also checks how pixmaps are drawn
 * and scaled, and that painted strokes take the chosen colour. The helpers check grabbed images
 * and build theme data that differs from the standard light theme only in its icon theme.
 */
#include "pkg_icons/assets/ks_lucide_icons_svg.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_icons/widgets/ks_svg_icon.h"

#include "pkg_themes/utils/theme.h"

#include <QHBoxLayout>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using ks::KSIcon;
using ks::KSIcons;
using ks::KSIconTheme;
using ks::KSIconThemeData;

namespace
{

// Every pixel that is drawn at all has the colour's hue: the strokes take the colour and keep
// their coverage.
void expectOnlyColour(const QImage& picture, const QColor& colour)
{
    // Converts to non-premultiplied ARGB32 so that qRed and the other channels read the colour
    // itself rather than colour times coverage.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Faint edge pixels below alpha 0x40 are skipped because their channels carry the most
            // rounding error after unpremultiplying. Every other pixel must match each channel
            // within 2.
            if (qAlpha(pixel) < 0x40)
                continue;
            ++drawn;
            EXPECT_NEAR(qRed(pixel), colour.red(), 2) << x << "," << y;
            EXPECT_NEAR(qGreen(pixel), colour.green(), 2) << x << "," << y;
            EXPECT_NEAR(qBlue(pixel), colour.blue(), 2) << x << "," << y;
        }
    }
    // More than 8 drawn pixels are required, so an empty picture cannot pass just by having
    // nothing to check.
    EXPECT_GT(drawn, 8);
}

// Theme data whose icon theme is `icons`.
ks::ThemeData withIconTheme(const ks::IconThemeData& icons)
{
    ks::ThemeData data = ks::ThemeData::standardLight();
    data.iconTheme = icons;
    return data;
}

} // namespace

TEST(KSIcon, SizeComesFromTheIconThenTheNearestIconThemeThenTwentyFour)
{
    QWidget outer;
    auto* inner = new QWidget(&outer);
    // With no theme scope, plain falls back to 24, while sized keeps the 32 it was given through
    // every step below.
    auto* plain = new KSIcon(KSIcons::close, std::nullopt, std::nullopt, inner);
    auto* sized = new KSIcon(KSIcons::close, std::nullopt, 32.0, inner);
    EXPECT_EQ(plain->sizeHint(), QSize(24, 24));
    EXPECT_EQ(sized->sizeHint(), QSize(32, 32));

    // The outer scope reaches plain through inner. Its size of 18 only applies to icons that have
    // no size of their own.
    KSIconTheme::set(&outer, {QColor(Qt::red), 18.0});
    EXPECT_EQ(plain->sizeHint(), QSize(18, 18));
    EXPECT_EQ(sized->sizeHint(), QSize(32, 32));

    // The nearer scope wins for the member it sets; the other member still comes from further out.
    KSIconTheme::set(inner, {std::nullopt, 20.0});
    EXPECT_EQ(plain->sizeHint(), QSize(20, 20));
    EXPECT_EQ(plain->effectiveColor(), QColor(Qt::red));

    // Once both scopes are cleared the default 24 comes back, so clearing leaves none of the
    // scope's values behind.
    KSIconTheme::clear(inner);
    KSIconTheme::clear(&outer);
    EXPECT_EQ(plain->sizeHint(), QSize(24, 24));
}

TEST(KSIcon, LaysOutAtItsOwnSize)
{
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; addWidget places it in host. The fixed size policy must keep it at
    // 24 by 24 even though host is 200 by 100.
    auto* icon = new KSIcon(KSIcons::depot, std::nullopt, 24.0);
    layout->addWidget(icon);
    host.resize(200, 100);
    host.show();
    EXPECT_EQ(icon->size(), QSize(24, 24));
}

TEST(KSIcon, ColourComesFromTheIconThenTheIconThemeThenTheThemeThenThePalette)
{
    QWidget host;
    QPalette palette = host.palette();
    palette.setColor(QPalette::WindowText, QColor(0x11, 0x22, 0x33));
    host.setPalette(palette);
    // An empty icon theme leaves the colour to the palette, so plain shows the window-text colour
    // 0x112233 set above.
    ks::Theme::override(&host, withIconTheme({}));
    auto* coloured = new KSIcon(KSIcons::close, QColor(Qt::blue), std::nullopt, &host);
    auto* plain = new KSIcon(KSIcons::close, std::nullopt, std::nullopt, &host);
    EXPECT_EQ(coloured->effectiveColor(), QColor(Qt::blue));
    EXPECT_EQ(plain->effectiveColor(), QColor(0x11, 0x22, 0x33));

    // The theme's icon theme now supplies both colour and size, and the test expects green and 30.
    ks::Theme::override(&host, withIconTheme({ks::RGB(255, 0, 255, 0), 30.0}));
    EXPECT_EQ(plain->effectiveColor(), QColor(Qt::green));
    EXPECT_EQ(plain->effectiveSize(), 30.0);
    EXPECT_EQ(plain->sizeHint(), QSize(30, 30));

    // A KSIconTheme scope on host takes over the colour from the theme. The size stays 30 because
    // the scope leaves it unset, and coloured keeps its own blue.
    KSIconTheme::set(&host, {QColor(Qt::magenta), std::nullopt});
    EXPECT_EQ(plain->effectiveColor(), QColor(Qt::magenta));
    EXPECT_EQ(plain->effectiveSize(), 30.0);
    EXPECT_EQ(coloured->effectiveColor(), QColor(Qt::blue));
}

TEST(KSIcon, PaintsEveryStrokeInItsColour)
{
    const QColor red(0xE5, 0x1C, 0x23);
    // The four icons take different drawing paths. close and services have SVGs, abc is a
    // materialIcons glyph and bleed is an imposition glyph, so each path is checked for colour.
    for (KSIcons icon : {KSIcons::close, KSIcons::services, KSIcons::abc, KSIcons::bleed}) {
        KSIcon widget(icon, red, 24.0);
        widget.resize(widget.sizeHint());
        SCOPED_TRACE(ks::toString(icon));
        expectOnlyColour(widget.grab().toImage(), red);
    }
}

TEST(KSIcon, ClearAndCloseLookTheSame)
{
    // clear and close share one SVG text, so their pixmaps are equal. Comparing add with close
    // shows the equality is not just two empty images.
    EXPECT_EQ(KSIcon::pixmap(KSIcons::clear, Qt::black, 24).toImage(),
              KSIcon::pixmap(KSIcons::close, Qt::black, 24).toImage());
    EXPECT_NE(KSIcon::pixmap(KSIcons::add, Qt::black, 24).toImage(),
              KSIcon::pixmap(KSIcons::close, Qt::black, 24).toImage());
}

TEST(KSIcon, ScalesWithTheDevicePixelRatio)
{
    // At ratio 2, a 24 icon fills 48 by 48 device pixels but keeps a 24 by 24 logical size.
    const QPixmap pixmap = KSIcon::pixmap(KSIcons::close, Qt::black, 24, 2.0);
    EXPECT_EQ(pixmap.size(), QSize(48, 48));
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(24, 24));
}

TEST(KSSvgIcon, DrawsThinnerLinesThanTheSet)
{
    // Only the root element's stroke width goes from 2 to 1.6; the path's own width stays 2.
    const QString svg = QStringLiteral("<svg stroke-width=\"2\"><path stroke-width=\"2\"/></svg>\n");
    EXPECT_EQ(ks::KSSvgIcon::drawnText(svg),
              QStringLiteral("<svg stroke-width=\"1.6\"><path stroke-width=\"2\"/></svg>\n"));
}

TEST(KSSvgIcon, WithoutSizeOrColourIsTwentyFourSquareAndBlack)
{
    QWidget host;
    ks::Theme::override(&host, withIconTheme({}));
    // The pointer is dereferenced directly because close is one of the icons that has an SVG.
    auto* icon = new ks::KSSvgIcon(*ks::KSLucideIconsSvg::of(KSIcons::close), std::nullopt, std::nullopt, &host);
    EXPECT_EQ(icon->sizeHint(), QSize(24, 24));
    EXPECT_EQ(icon->effectiveColor(), QColor(Qt::black));
    icon->resize(icon->sizeHint());
    expectOnlyColour(icon->grab().toImage(), Qt::black);
}
