/*
 * Checks that the KSBorderDecoration shorthands fill in a KSBoxDecoration's colour, border, corner
 * radii and shadows as expected. It then paints decorations into images and probes single pixels
 * for fill, border, rounded corners and shadow. The helper painted renders a decoration into a
 * transparent image, and greyShadow builds the shadow the shorthands are expected to add. The last
 * test checks that KSDecoratedBox leaves room for the shadow around its box.
 */
#include "pkg_widgets/decorations/ks_border_decoration.h"
#include "pkg_widgets/decorations/ks_decorated_box.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using ks::KSBorder;
using ks::KSBorderDecoration;
using ks::KSBorderRadius;
using ks::KSBoxDecoration;
using ks::KSBoxShadow;

namespace
{

const QColor kRed(Qt::red);
const QColor kBlue(Qt::blue);

KSBoxShadow greyShadow(double down)
{
    // Only the downward offset varies between the expected shadows; the colour and the values 13
    // and 5 stay fixed, and whole shadows are compared with EXPECT_EQ.
    return {KSBorderDecoration::shadowColor(), QPointF(0, down), 13, 5};
}

QImage painted(const KSBoxDecoration& decoration, const QSize& size, const QRectF& box)
{
    QImage image(size, QImage::Format_ARGB32);
    // Starting fully transparent means any pixel the decoration does not touch reads alpha 0,
    // which the corner and shadow checks rely on.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    decoration.paint(painter, box);
    return image;
}

} // namespace

TEST(KSBorderDecoration, ShadowIsTheToolkitsGreyAtEightyPercent)
{
    // Compared as one ARGB word through rgba(), so alpha and every colour channel must match
    // exactly.
    EXPECT_EQ(KSBorderDecoration::shadowColor().rgba(), 0xCC9E9E9Eu);
}

TEST(KSBorderDecoration, AllFollowsItsFlags)
{
    using Options = KSBorderDecoration::AllOptions;
    const Options allFour{.bottomLeft = true, .bottomRight = true, .topLeft = true, .topRight = true};
    const Options threeWithShadow{.bottomLeft = true, .bottomRight = true, .shadow = true, .topLeft = true};
    const Options allFourWithShadow{
        .borderWidth = 3, .bottomLeft = true, .bottomRight = true, .shadow = true, .topLeft = true, .topRight = true};
    struct Case
    {
        const char* name;
        double radius;
        Options options;
        std::optional<KSBorderRadius> corners;
        std::vector<KSBoxShadow> shadows;
        double borderWidth;
    };
    // Radius 0 gives no radii at all (nullopt), while radius 8 with no flags gives four zeros.
    // threeWithShadow leaves out only topRight, which shows up as the second value of
    // KSBorderRadius. Its shadow keeps offset 0, where allFourWithShadow's drops by 3.
    const Case cases[] = {
        {"radius 0, all flags", 0, allFour, std::nullopt, {}, 1},
        {"radius 8, no flags", 8, Options{}, KSBorderRadius{0, 0, 0, 0}, {}, 1},
        {"radius 8, all flags", 8, allFour, KSBorderRadius{8, 8, 8, 8}, {}, 1},
        {"three flags and shadow", 8, threeWithShadow, KSBorderRadius{8, 0, 8, 8}, {greyShadow(0)}, 1},
        {"all flags and shadow", 8, allFourWithShadow, KSBorderRadius{8, 8, 8, 8}, {greyShadow(3)}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KSBoxDecoration decoration = KSBorderDecoration::all(kRed, kBlue, c.radius, c.options);
        EXPECT_EQ(decoration.color, kRed);
        EXPECT_EQ(decoration.border, (KSBorder{kBlue, c.borderWidth}));
        EXPECT_EQ(decoration.borderRadius, c.corners);
        EXPECT_EQ(decoration.boxShadow, c.shadows);
    }
}

TEST(KSBorderDecoration, TheFourShorthands)
{
    const QColor transparent(Qt::transparent);
    struct Case
    {
        const char* name;
        KSBoxDecoration decoration;
        QColor fill;
        KSBorder border;
        std::optional<KSBorderRadius> corners;
        std::vector<KSBoxShadow> shadows;
    };
    // Defaults these rows pin down: allRound has a transparent fill, width 1 and radius 10, and
    // the other shorthands have a transparent zero-width border. shadowRound with radius 0 has no
    // radii and a shadow offset of 0 instead of 3.
    const Case cases[] = {
        {"allRound defaults",
         KSBorderDecoration::allRound(kBlue),
         transparent,
         {kBlue, 1},
         KSBorderRadius{10, 10, 10, 10},
         {}},
        {"allRound set",
         KSBorderDecoration::allRound(kBlue, {.backgroundColor = kRed, .borderRadius = 2.5, .borderWidth = 2}),
         kRed,
         {kBlue, 2},
         KSBorderRadius{2.5, 2.5, 2.5, 2.5},
         {}},
        {"shadowRound",
         KSBorderDecoration::shadowRound(kRed),
         kRed,
         {transparent, 0},
         KSBorderRadius{10, 10, 10, 10},
         {greyShadow(3)}},
        {"shadowRound radius 0",
         KSBorderDecoration::shadowRound(kRed, 0),
         kRed,
         {transparent, 0},
         std::nullopt,
         {greyShadow(0)}},
        {"topRound", KSBorderDecoration::topRound(kRed), kRed, {transparent, 0}, KSBorderRadius{10, 10, 0, 0}, {}},
        {"bottomRound",
         KSBorderDecoration::bottomRound(kRed),
         kRed,
         {transparent, 0},
         KSBorderRadius{0, 0, 10, 10},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.decoration.color, c.fill);
        EXPECT_EQ(c.decoration.border, c.border);
        EXPECT_EQ(c.decoration.borderRadius, c.corners);
        EXPECT_EQ(c.decoration.boxShadow, c.shadows);
    }
}

TEST(KSBoxDecoration, PaintsFillBorderAndCorners)
{
    const QImage square
        = painted(KSBorderDecoration::all(kRed, kBlue, 0, {.borderWidth = 2}), {40, 40}, {0, 0, 40, 40});
    // With a 2-pixel border over the 40 by 40 box, columns 0 and 1 are blue, column 2 is the first
    // red one, and pixel (39,39) is the last one inside the box.
    EXPECT_EQ(QColor(square.pixel(0, 0)), kBlue);
    EXPECT_EQ(QColor(square.pixel(1, 20)), kBlue);
    EXPECT_EQ(QColor(square.pixel(2, 20)), kRed);
    EXPECT_EQ(QColor(square.pixel(39, 39)), kBlue);

    const QImage top = painted(KSBorderDecoration::topRound(kRed), {40, 40}, {0, 0, 40, 40});
    // topRound rounds only the top corners by 10, so the top corner pixels stay transparent while
    // the bottom-left one is filled.
    EXPECT_EQ(qAlpha(top.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(top.pixel(39, 0)), 0);
    EXPECT_EQ(QColor(top.pixel(0, 39)), kRed);
    EXPECT_EQ(QColor(top.pixel(20, 20)), kRed);
}

TEST(KSBoxDecoration, ShadowReachesBeyondTheBoxAndFallsDown)
{
    const KSBoxDecoration decoration = KSBorderDecoration::shadowRound(Qt::white);
    const QMarginsF outsets = decoration.shadowOutsets();
    EXPECT_GT(outsets.bottom(), outsets.top());
    EXPECT_EQ(outsets.left(), outsets.right());
    // The expected gap of 6 is twice the 3-pixel downward offset of shadowRound's shadow
    // (greyShadow(3) above).
    EXPECT_EQ(outsets.bottom() - outsets.top(), 6);

    const QImage image = painted(decoration, {140, 140}, {30, 30, 80, 80});
    // The box covers 30 to 110 on both axes, so (70,113) lies 3 pixels below it and (70,27) 3
    // pixels above it.
    EXPECT_EQ(QColor(image.pixel(70, 70)), QColor(Qt::white));
    // Grey just outside the box, more below than above, nothing far away.
    EXPECT_GT(qAlpha(image.pixel(70, 113)), qAlpha(image.pixel(70, 27)));
    EXPECT_GT(qAlpha(image.pixel(70, 27)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
}

// A long shadow is drawn from a short piece whose middle is stretched: its corners must be those of
// a shadow blurred whole, and nothing may be lost or doubled where the pieces meet.
TEST(KSBoxDecoration, LongShadowHasTheCornersOfAShortOne)
{
    // A transparent fill leaves only the shadow in both images, so every comparison below is of
    // the shadow alone.
    const KSBoxDecoration decoration = KSBorderDecoration::shadowRound(Qt::transparent);
    const QImage small = painted(decoration, {140, 140}, {40, 40, 60, 60});
    const QImage large = painted(decoration, {520, 420}, {40, 40, 400, 300});
    const QPoint farCorner(340, 240); // how far the large box's bottom right lies beyond the small one's
    const auto near = [](QRgb a, QRgb b) { return std::abs(qAlpha(a) - qAlpha(b)) <= 1; };
    int compared = 0;
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 140; ++x) {
            // Top left: untouched by the small box's far sides, the same to the bit; bottom right:
            // untouched by its near sides, blurred from the other end.
            if (x < 65 && y < 68) {
                ASSERT_EQ(small.pixel(x, y), large.pixel(x, y)) << x << "," << y;
                ++compared;
            } else if (x >= 80 && y >= 80) {
                ASSERT_TRUE(near(small.pixel(x, y), large.pixel(QPoint(x, y) + farCorner))) << x << "," << y;
                ++compared;
            }
        }
    }
    // The two regions hold 65 times 68 plus 60 times 60, that is 8020 pixels, so the floor of 6000
    // catches loops that compare almost nothing.
    EXPECT_GT(compared, 6000);
    // Along the straight sides the shadow is the same everywhere, and as deep as at the corner's end.
    for (int y = 0; y < 60; ++y) {
        // Columns 100 and 380 lie on the large box's straight top edge, well clear of both
        // corners, so they must match exactly; column 80 is compared with 230 within one alpha
        // step.
        EXPECT_EQ(large.pixel(100, y), large.pixel(380, y)) << y;
        EXPECT_TRUE(near(large.pixel(80, y), large.pixel(230, y))) << y;
    }
    // The box's top edge is at 40: row 30 is 10 pixels above it and still shaded, while row 2 is
    // 38 above and clear.
    EXPECT_GT(qAlpha(large.pixel(230, 30)), 0);
    EXPECT_EQ(qAlpha(large.pixel(230, 2)), 0);
}

TEST(KSDecoratedBox, KeepsRoomForTheShadowAroundTheBox)
{
    ks::KSDecoratedBox box(KSBorderDecoration::shadowRound(Qt::white));
    // sizeForBox adds the shadow's room to the asked box size, so after the resize the box and the
    // contents rect both come back at exactly 320 by 382.
    box.resize(box.sizeForBox({320, 382}));
    EXPECT_EQ(box.boxRect().size(), QSizeF(320, 382));
    EXPECT_EQ(box.contentsRect().size(), QSize(320, 382));

    ks::KSDecoratedBox flat(KSBorderDecoration::topRound(Qt::white));
    flat.resize(320, 72);
    // Without a shadow the box fills the whole widget from its origin.
    EXPECT_EQ(flat.boxRect(), QRectF(0, 0, 320, 72));
}
