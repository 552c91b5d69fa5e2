#include "pkg_widgets/animations/ks_tetris_animation.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace ks
{

namespace
{

constexpr int kColumns = 10;
constexpr int kCell = 18;
// Rows a piece falls from above the top of the cut.
constexpr int kSpawnRow = 10;
constexpr int kMsPerRow = 70;
constexpr int kFlashMs = 600;
constexpr int kFlashStepMs = 100;
constexpr int kPauseMs = 500;

struct Piece
{
    // Cells relative to the piece's lower left corner: (column, row up).
    std::array<QPoint, 4> cells;
    int column;
};

// Five pieces that fill the two bottom rows of the well exactly.
const std::array<Piece, 5> kPieces = {{
    {{QPoint(0, 0), QPoint(1, 0), QPoint(2, 0), QPoint(3, 0)}, 0}, // I, flat
    {{QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}, 4}, // O
    {{QPoint(0, 0), QPoint(1, 0), QPoint(2, 0), QPoint(0, 1)}, 6}, // L
    {{QPoint(0, 0), QPoint(1, 0), QPoint(2, 0), QPoint(3, 0)}, 0}, // I, flat, on the first
    {{QPoint(2, 0), QPoint(0, 1), QPoint(1, 1), QPoint(2, 1)}, 7}, // J over the L's shoulder
}};

struct Drop
{
    const Piece* piece;
    int landingRow;
    int startMs;
    int endMs;
};

struct Round
{
    std::vector<Drop> drops;
    int flashStartMs = 0;
    int totalMs = 0;
};

bool filled(const std::vector<QPoint>& cells, const QPoint& cell)
{
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Lets each piece fall as far as the cells below allow, one after another.
const Round& round()
{
    static const Round r = [] {
        Round result;
        std::vector<QPoint> board;
        int time = 0;
        for (const Piece& piece : kPieces) {
            int row = kSpawnRow;
            auto fits = [&](int candidate) {
                for (const QPoint& c : piece.cells) {
                    const QPoint at(piece.column + c.x(), candidate + c.y());
                    if (at.y() < 0 || at.x() >= kColumns || filled(board, at))
                        return false;
                }
                return true;
            };
            while (row > 0 && fits(row - 1))
                --row;
            const int fall = (kSpawnRow - row) * kMsPerRow;
            result.drops.push_back({&piece, row, time, time + fall});
            time += fall;
            for (const QPoint& c : piece.cells)
                board.push_back(QPoint(piece.column + c.x(), row + c.y()));
        }
        result.flashStartMs = time;
        result.totalMs = time + kFlashMs + kPauseMs;
        return result;
    }();
    return r;
}

} // namespace

KSTetrisAnimation::KSTetrisAnimation(QWidget* parent)
    : KSAnimatedPicture(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QRect KSTetrisAnimation::cutRect()
{
    const int width = static_cast<int>(std::lround(kPictureSize.width() * kWidthFactor));
    const int height = static_cast<int>(std::lround(kPictureSize.height() * kHeightFactor));
    return {(kPictureSize.width() - width) / 2, (kPictureSize.height() - height) / 2, width, height};
}

QSize KSTetrisAnimation::sizeHint() const
{
    return cutRect().size();
}

int KSTetrisAnimation::roundMs()
{
    return round().totalMs;
}

std::vector<QPoint> KSTetrisAnimation::cellsAt(int elapsedMs)
{
    const Round& r = round();
    const int t = std::max(elapsedMs, 0) % r.totalMs;
    std::vector<QPoint> cells;
    if (t >= r.flashStartMs + kFlashMs)
        return cells; // the full rows are gone: an empty well until the next round
    for (const Drop& drop : r.drops) {
        if (t < drop.startMs)
            break;
        int row = drop.landingRow;
        if (t < drop.endMs)
            row = kSpawnRow - (t - drop.startMs) / kMsPerRow;
        for (const QPoint& c : drop.piece->cells)
            cells.push_back(QPoint(drop.piece->column + c.x(), row + c.y()));
    }
    // The full rows blink before they vanish.
    if (t >= r.flashStartMs && ((t - r.flashStartMs) / kFlashStepMs) % 2 == 0)
        cells.clear();
    return cells;
}

void KSTetrisAnimation::paintFrame(QPainter& painter, int elapsedMs)
{
    const QRect cut = cutRect();
    // The well stands on the bottom of the cut, centred across it.
    const int wellLeft = (cut.width() - kColumns * kCell) / 2;
    const int floor = cut.height();
    QPainterPath silhouette;
    for (const QPoint& cell : cellsAt(elapsedMs)) {
        const QRectF box(wellLeft + cell.x() * kCell, floor - (cell.y() + 1) * kCell, kCell, kCell);
        silhouette.addRect(box.adjusted(1, 1, -1, -1));
    }
    painter.setClipRect(rect());
    painter.fillPath(silhouette, silhouetteColor());
}

} // namespace ks
