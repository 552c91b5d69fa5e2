/*
 * Checks the icon catalogue both as data and as drawings. It covers the enum's names, text forms
 * and fixed positions, which icons have line-icon SVGs and what form those texts take, and the
 * font and code point of each glyph icon. It also checks that every icon draws something at 24
 * pixels, through KSSvgIcon, the shipped fonts via KSIconFonts, or the imposition drawings via
 * KSImpositionIcons. opaquePixels counts pixels above half opacity to tell a drawn icon from a
 * blank one.
 */
#include "pkg_icons/assets/ks_icon_glyph.h"
#include "pkg_icons/assets/ks_imposition_icons.h"
#include "pkg_icons/assets/ks_lucide_icons_svg.h"
#include "pkg_icons/enums/ks_icons.h"
#include "pkg_icons/services/ks_icon_fonts.h"
#include "pkg_icons/widgets/ks_icon.h"

#include <QFontMetrics>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using ks::KSIcons;

namespace
{

int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0x80)
                ++count;
        }
    }
    return count;
}

} // namespace

TEST(KSIconsNames, HasEveryValueOnceInDeclaredOrder)
{
    const auto& values = ks::allKSIcons();
    ASSERT_EQ(values.size(), 284u);
    QSet<QString> names;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto name = ks::iconName(values[i]);
        // Each value's integer must equal its index, so the array is in declared order with no
        // gaps. The round trip through iconFromName, together with 284 distinct names, shows that
        // every name is unique.
        EXPECT_EQ(static_cast<std::size_t>(values[i]), i);
        EXPECT_EQ(ks::iconFromName(name), values[i]) << name;
        names.insert(QString::fromUtf8(name));
    }
    EXPECT_EQ(names.size(), 284);
    EXPECT_EQ(ks::iconName(values.front()), "abc");
    EXPECT_EQ(ks::iconName(values.back()), "zoomToggle");
    // An unknown name gives no value rather than some default icon.
    EXPECT_EQ(ks::iconFromName("nope"), std::nullopt);
}

TEST(KSIconsNames, TextFormAndPositionsOfTheIconsTheApplicationShows)
{
    // These positions are pinned because code and stored settings may keep an icon by its
    // position. The export_ row checks that the trailing underscore is dropped from the text form.
    const std::tuple<KSIcons, const char*, int> cases[] = {
        {KSIcons::application, "KSIcons.application", 17},
        {KSIcons::bugReport, "KSIcons.bugReport", 30},
        {KSIcons::close, "KSIcons.close", 42},
        {KSIcons::darkMode, "KSIcons.darkMode", 52},
        {KSIcons::error, "KSIcons.error", 70},
        {KSIcons::lightMode, "KSIcons.lightMode", 156},
        {KSIcons::depot, "KSIcons.depot", 204},
        {KSIcons::services, "KSIcons.services", 225},
        {KSIcons::export_, "KSIcons.export", 73},
    };
    for (const auto& [icon, text, index] : cases) {
        EXPECT_EQ(ks::toString(icon), text);
        EXPECT_EQ(static_cast<int>(icon), index) << text;
    }
}

TEST(KSIconsSvg, NamesInTheLineIconSet)
{
    const std::pair<KSIcons, const char*> cases[] = {
        {KSIcons::add, "square-plus"},
        {KSIcons::application, "settings"},
        {KSIcons::bugReport, "bug"},
        {KSIcons::close, "x"},
        {KSIcons::clear, "x"},
        {KSIcons::darkMode, "moon"},
        {KSIcons::error, "server-crash"},
        {KSIcons::lightMode, "sun"},
        {KSIcons::depot, "globe"},
        {KSIcons::services, "server-cog"},
    };
    for (const auto& [icon, name] : cases) {
        const auto* svg = ks::KSLucideIconsSvg::of(icon);
        ASSERT_NE(svg, nullptr) << ks::toString(icon);
        EXPECT_EQ(svg->name(), QLatin1String(name));
    }
    // close and clear map to the same set icon "x" and therefore share one text.
    EXPECT_EQ(ks::KSLucideIconsSvg::of(KSIcons::clear)->svg(), ks::KSLucideIconsSvg::of(KSIcons::close)->svg());
}

TEST(KSIconsSvg, EveryTextHasTheSetsForm)
{
    // The head must be the exact start of each text, attribute order included. Below,
    // stroke-width="2" may appear only once, on the root, and no text may use currentColor or
    // contain comments.
    const QString head = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" fill=\"none\" "
        "stroke=\"#000000\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">");
    QSet<QString> texts;
    int entries = 0;
    for (KSIcons icon : ks::allKSIcons()) {
        const auto* svg = ks::KSLucideIconsSvg::of(icon);
        if (svg == nullptr)
            continue;
        ++entries;
        texts.insert(svg->svg());
        const QString& text = svg->svg();
        EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("</svg>\n"))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("stroke-width=\"2\"")), 1) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("currentColor")));
        EXPECT_FALSE(text.contains(QStringLiteral("<!--")));
    }
    // 191 icons have SVGs but there are only 172 distinct texts, so 19 entries reuse a text that
    // another icon already has, as clear does with close.
    EXPECT_EQ(entries, 191);
    EXPECT_EQ(ks::KSLucideIconsSvg::count(), 191);
    EXPECT_EQ(texts.size(), 172);
}

TEST(KSIconsGlyphs, CodePointsOfTheFontGlyphs)
{
    using namespace ks::KSIconFontFamily;
    // The abc and dropDown code points are among those fontCodePoint remaps for the shipped
    // materialIcons font; keySpace is not remapped.
    const std::tuple<KSIcons, QString, char32_t> cases[] = {
        {KSIcons::abc, materialIcons, 0xF05B1},
        {KSIcons::dropDown, materialIcons, 0xEE8A},
        {KSIcons::keySpace, materialIcons, 0xE256},
        {KSIcons::filePdf, materialCommunityIcons, 0xF0226},
        {KSIcons::straighten, materialCommunityIcons, 0xF06AA},
        {KSIcons::keyEnter, antDesign, 0xE6A0},
        {KSIcons::savePdf, foundation, 0xF187},
        {KSIcons::anchorCenterBottom, impositionIcons, 0xF101},
        {KSIcons::anchorVTop, impositionIcons, 0xF10F},
        {KSIcons::bleed, impositionIcons, 0xF110},
        {KSIcons::distributionBlack, impositionIcons, 0xF115},
        {KSIcons::distribution, impositionIcons, 0xF118},
        {KSIcons::rotateLeft, impositionIcons, 0xF14A},
        {KSIcons::typeSingleSided, impositionIcons, 0xF14D},
    };
    for (const auto& [icon, family, codePoint] : cases) {
        const auto glyph = ks::iconGlyph(icon);
        ASSERT_TRUE(glyph.has_value()) << ks::toString(icon);
        EXPECT_EQ(glyph->fontFamily, family) << ks::toString(icon);
        EXPECT_EQ(glyph->codePoint, codePoint) << ks::toString(icon);
    }
}

TEST(KSIconsGlyphs, EveryIconHasEitherAnSvgOrAGlyph)
{
    int glyphs = 0;
    int imposition = 0;
    for (KSIcons icon : ks::allKSIcons()) {
        const bool svg = ks::KSLucideIconsSvg::of(icon) != nullptr;
        const auto glyph = ks::iconGlyph(icon);
        // Exactly one of the two must hold, so an icon with both an SVG and a glyph, or with
        // neither, fails.
        EXPECT_NE(svg, glyph.has_value()) << ks::toString(icon);
        if (glyph) {
            ++glyphs;
            if (glyph->fontFamily == ks::KSIconFontFamily::impositionIcons)
                ++imposition;
        }
    }
    // 93 glyphs plus the 191 SVGs make all 284 values. 77 of the glyphs are imposition icons,
    // which leaves 16 drawn from the shipped fonts.
    EXPECT_EQ(glyphs, 93);
    EXPECT_EQ(imposition, 77);
}

TEST(KSIconsGlyphs, ImpositionGlyphsRunWithoutGapsAndCarryTheIconsName)
{
    ASSERT_EQ(ks::KSImpositionIcons::count(), 77);
    // 0xF101 through 0xF14D is 77 code points, the same as count(), so every code point in the run
    // must have a glyph and there can be no gaps.
    for (char32_t codePoint = 0xF101; codePoint <= 0xF14D; ++codePoint) {
        const auto* glyph = ks::KSImpositionIcons::byCodePoint(codePoint);
        ASSERT_NE(glyph, nullptr) << std::hex << static_cast<unsigned>(codePoint);
        EXPECT_EQ(ks::iconName(glyph->icon), glyph->name);
        // The two lookups must agree: byIcon on a glyph's icon returns that same entry.
        EXPECT_EQ(ks::KSImpositionIcons::byIcon(glyph->icon), glyph);
    }
}

TEST(KSIconsDrawing, EveryIconDrawsSomething)
{
    for (KSIcons icon : ks::allKSIcons()) {
        const QImage image = ks::KSIcon::pixmap(icon, Qt::black, 24).toImage();
        ASSERT_EQ(image.size(), QSize(24, 24)) << ks::toString(icon);
        // A null pixmap would give a null image and fail the size check first. Requiring more than
        // 8 pixels above half opacity then separates a drawn icon from a blank one.
        EXPECT_GT(opaquePixels(image), 8) << ks::toString(icon);
    }
}

TEST(KSIconsDrawing, ShippedFontsHoldEveryFontGlyph)
{
    for (KSIcons icon : ks::allKSIcons()) {
        const auto glyph = ks::iconGlyph(icon);
        // Imposition glyphs are skipped because no imposition font is shipped; those icons are
        // drawn from line drawings instead.
        if (!glyph || glyph->fontFamily == ks::KSIconFontFamily::impositionIcons)
            continue;
        const auto font = ks::KSIconFonts::font(glyph->fontFamily, 24);
        ASSERT_TRUE(font.has_value()) << glyph->fontFamily.toStdString();
        // The check uses the code point after remapping, which is the one glyphPixmap actually
        // draws.
        const char32_t codePoint = ks::KSIconFonts::fontCodePoint(glyph->fontFamily, glyph->codePoint);
        EXPECT_TRUE(QFontMetrics(*font).inFontUcs4(codePoint)) << ks::toString(icon);
    }
    // No font file is listed for the imposition family, so font returns none for it.
    EXPECT_FALSE(ks::KSIconFonts::font(ks::KSIconFontFamily::impositionIcons, 24).has_value());
}
