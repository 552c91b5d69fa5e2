#include "pkg_widgets/animations/ks_circular_progress_indicator.h"
#include "pkg_widgets/animations/ks_processing_animation.h"
#include "pkg_widgets/animations/ks_tetris_animation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

using ks::KSAnimatedPicture;
using ks::KSCircularProgressIndicator;
using ks::KSProcessingAnimation;
using ks::KSTetrisAnimation;

namespace
{

struct Maker
{
    const char* name;
    std::function<KSAnimatedPicture*()> make;
};

const Maker kPictures[] = {
    {"spinner", [] { return new KSCircularProgressIndicator; }},
    {"gears", [] { return new KSProcessingAnimation; }},
    {"blocks", [] { return new KSTetrisAnimation; }},
};

bool running(const KSAnimatedPicture* picture)
{
    return picture->clock()->isRunning();
}

// Every pixel that is not fully transparent.
std::set<QRgb> inks(const QImage& image)
{
    std::set<QRgb> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                found.insert(image.pixel(x, y));
    return found;
}

QImage frame(KSAnimatedPicture* picture, int elapsedMs)
{
    picture->clock()->setCurrentTime(elapsedMs);
    QImage image(picture->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    picture->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The paints that reach a widget: how many, and the area they covered together.
class Paints : public QObject
{
public:
    explicit Paints(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;
    QRegion area;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            area += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

} // namespace

TEST(KSAnimatedPicture, ClockRunsOnlyWhileThePictureIsShown)
{
    for (const Maker& maker : kPictures) {
        SCOPED_TRACE(maker.name);
        QStackedWidget pages;
        auto* page = new QWidget;
        auto* other = new QWidget;
        KSAnimatedPicture* picture = maker.make();
        (new QVBoxLayout(page))->addWidget(picture);
        pages.addWidget(page);
        pages.addWidget(other);

        EXPECT_FALSE(running(picture));
        pages.show();
        QApplication::processEvents();
        EXPECT_TRUE(running(picture));

        // Behind another page, in a hidden window, or hidden itself: no ticks.
        pages.setCurrentWidget(other);
        EXPECT_FALSE(running(picture));
        pages.setCurrentWidget(page);
        EXPECT_TRUE(running(picture));
        pages.hide();
        EXPECT_FALSE(running(picture));
        pages.show();
        EXPECT_TRUE(running(picture));
        picture->hide();
        EXPECT_FALSE(running(picture));
    }
}

TEST(KSCircularProgressIndicator, IsAGreenArcFourWideInABoxOf32)
{
    KSCircularProgressIndicator spinner;
    EXPECT_EQ(spinner.options().color, QColor::fromRgba(0xFF4CAF50));
    EXPECT_EQ(spinner.options().strokeWidth, 4);
    EXPECT_EQ(spinner.size(), QSize(32, 32));
    EXPECT_EQ(spinner.sizeHint(), QSize(32, 32));

    // The arc's body is the green; only its edges are partly covered.
    std::set<QRgb> opaque;
    for (const QRgb colour : inks(frame(&spinner, 400)))
        if (qAlpha(colour) == 255)
            opaque.insert(colour);
    EXPECT_EQ(opaque, std::set<QRgb>{0xFF4CAF50u});
}

TEST(KSCircularProgressIndicator, ArcGrowsShrinksAndTurns)
{
    double smallest = 360;
    double largest = 0;
    std::set<int> starts;
    for (int ms = 0; ms < 5000; ms += 50) {
        const auto arc = KSCircularProgressIndicator::arcAt(ms);
        EXPECT_GT(arc.sweep, 0);
        EXPECT_LE(arc.sweep, 270);
        smallest = std::min(smallest, arc.sweep);
        largest = std::max(largest, arc.sweep);
        starts.insert(static_cast<int>(arc.start) / 30);
    }
    EXPECT_LT(smallest, 10);
    EXPECT_GT(largest, 200);
    // The arc's start goes all the way round.
    EXPECT_EQ(starts.size(), 12u);
    // Frames differ as time goes on.
    KSCircularProgressIndicator spinner;
    EXPECT_NE(frame(&spinner, 200), frame(&spinner, 900));
}

TEST(KSProcessingAnimation, TurningGearsOfOneHundredSquare)
{
    KSProcessingAnimation gears;
    EXPECT_EQ(gears.size(), QSize(100, 100));
    EXPECT_FALSE(inks(frame(&gears, 0)).empty());
    EXPECT_NE(frame(&gears, 0), frame(&gears, KSProcessingAnimation::kTurnMs / 7));
    // One turn later the picture is the same again.
    EXPECT_EQ(frame(&gears, 100), frame(&gears, 100 + 3 * KSProcessingAnimation::kTurnMs));
}

// A run may wait on a slow back-end for an hour with the gears turning: they repaint their own
// square only, at their own rate, not the card around them at every frame of the screen.
TEST(KSProcessingAnimation, RepaintsOnlyItsOwnSquareAtItsOwnRate)
{
    QWidget card;
    auto* row = new QHBoxLayout(&card);
    auto* gears = new KSProcessingAnimation;
    auto* text = new QLabel("12 / 40");
    row->addWidget(gears);
    row->addWidget(text);
    card.show();
    QTest::qWait(100);

    const Paints onCard(card);
    const Paints onGears(*gears);
    const Paints onText(*text);
    QElapsedTimer watch;
    watch.start();
    QTest::qWait(1000);
    const auto frames = watch.elapsed() / KSProcessingAnimation::kFrame.count();

    EXPECT_GE(onGears.count, 3) << "the gears turn";
    // A timer may come a little early; a repaint at every frame of the screen is far more.
    EXPECT_LE(onGears.count, frames * 10 / 9 + 2);
    EXPECT_EQ(onText.count, 0);
    EXPECT_TRUE((onCard.area - gears->geometry()).isEmpty()) << "the card under the gears, and nothing else";
}

TEST(KSTetrisAnimation, CutToPartOfThePicture)
{
    KSTetrisAnimation blocks;
    const QSize picture = KSTetrisAnimation::kPictureSize;
    EXPECT_EQ(blocks.sizeHint(), QSize(qRound(picture.width() * 0.87), qRound(picture.height() * 0.61)));
    const QRect cut = KSTetrisAnimation::cutRect();
    // Centred in the picture.
    EXPECT_EQ(cut.center(), QRect(QPoint(0, 0), picture).center());
}

TEST(KSTetrisAnimation, PiecesPileUpAndTheFullRowsVanish)
{
    const int round = KSTetrisAnimation::roundMs();
    std::size_t most = 0;
    std::size_t previous = 0;
    bool grew = false;
    for (int ms = 0; ms < round; ms += 35) {
        const auto cells = KSTetrisAnimation::cellsAt(ms);
        grew = grew || cells.size() > previous;
        previous = cells.size();
        most = std::max(most, cells.size());
        for (const QPoint& cell : cells) {
            EXPECT_GE(cell.x(), 0);
            EXPECT_LT(cell.x(), 10);
            EXPECT_GE(cell.y(), 0);
        }
    }
    EXPECT_TRUE(grew);
    // Two full rows of ten at the most.
    EXPECT_EQ(most, 20u);
    // The well is empty at the end of a round, and the next round starts as the first.
    EXPECT_TRUE(KSTetrisAnimation::cellsAt(round - 1).empty());
    EXPECT_EQ(KSTetrisAnimation::cellsAt(round + 500), KSTetrisAnimation::cellsAt(500));
}

TEST(KSTetrisAnimation, IsATranslucentBlackSilhouette)
{
    KSTetrisAnimation blocks;
    blocks.resize(blocks.sizeHint());
    // A moment with blocks in the well.
    int ms = 0;
    while (KSTetrisAnimation::cellsAt(ms).size() < 8)
        ms += 50;
    const std::set<QRgb> colours = inks(frame(&blocks, ms));
    ASSERT_FALSE(colours.empty());
    for (const QRgb colour : colours)
        EXPECT_EQ(colour, 0x1F000000u) << std::hex << colour;
}
