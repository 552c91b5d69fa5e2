#pragma once

// Header only; tests that include it link ks_testing_qt.

#include "pkg_colors/utils/contrast.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ks::testing
{

// How a person sees what a picture shows in a region: the ground (its most frequent colour) and
// the ink drawn on it (text, an icon), measured by the contrast ratio of accessibility guidelines.
//
// The ink is split into pieces (a word, a glyph, an icon), each counted by its pixel that stands
// out most from the ground: antialiasing leaves a piece's edges paler than its ink, never its core.
// The region's reading is its weakest piece. Pieces of a few pixels (a full stop alone) are left
// out: their cores are edges too. A region with no piece that differs from the ground (a text in
// almost the colour of its ground) reads at the contrast of its most distinct pixel.
class InkContrast
{
public:
    struct Reading
    {
        QColor ground;
        QColor ink;
        double ratio = 1;
        // Where the weakest piece lies, in the picture.
        QRect piece;
        // Nothing drawn: no pixel differs from the ground.
        bool blank = false;
    };

    static double ratio(const QColor& a, const QColor& b)
    {
        return contrastRatio(RGB(255, a.red(), a.green(), a.blue()), RGB(255, b.red(), b.green(), b.blue()));
    }

    // Large text by the accessibility guidelines: 24 px and up, or bold from 18.66 px (18 and 14
    // points). Sizes are whole pixels here, so bold from 19.
    static bool isLargeText(const QFont& font)
    {
        const int pixels = QFontInfo(font).pixelSize();
        return pixels >= 24 || (font.weight() >= QFont::Bold && pixels >= 19);
    }

    // The reading of `region` of `image`; none when the region holds no pixel.
    static std::optional<Reading> read(const QImage& image, const QRect& region)
    {
        const QRect area = region & image.rect();
        if (area.isEmpty())
            return std::nullopt;
        const QColor ground = groundOf(image, area);
        std::optional<Reading> weakest;
        for (const QRect& piece : pieces(image, area, ground)) {
            if (piece.width() < kLeastPiece && piece.height() < kLeastPiece)
                continue;
            const Reading reading = strongest(image, piece, ground);
            if (!weakest || reading.ratio < weakest->ratio)
                weakest = reading;
        }
        if (weakest)
            return weakest;
        Reading reading = strongest(image, area, ground);
        reading.blank = reading.ink == ground;
        return reading;
    }

    // The edge of a round mark in the middle of `box` (a colour swatch) against the ground around it
    // (the colour most of the box shows): on each of many rays from the box's side in to its centre,
    // the pixel that stands out most from the ground in the first two pixels (logical pixels, in the
    // image's own ratio) of the mark that the ray meets. A mark that stands out from the ground in its
    // own colour is its own edge; one in almost the ground's colour needs a ring. The reading is the
    // weakest ray's; a ray that meets no mark reads blank.
    static std::optional<Reading> edge(const QImage& image, const QRect& box)
    {
        const QRect area = box & image.rect();
        if (area.isEmpty())
            return std::nullopt;
        const QColor ground = groundOf(image, area);
        const int band = std::max(1, static_cast<int>(std::lround(2 * image.devicePixelRatio())));
        const QPointF centre = QRectF(area).center();
        const double reach = std::min(area.width(), area.height()) / 2.0 - 0.5;
        constexpr int kRays = 64;
        std::optional<Reading> weakest;
        for (int ray = 0; ray < kRays; ++ray) {
            const double angle = 2 * 3.14159265358979323846 * ray / kRays;
            const QPointF step(std::cos(angle), std::sin(angle));
            Reading reading{ground, ground, 1, {}, true};
            int inMark = 0;
            QPoint last(-1, -1);
            for (double r = reach; r >= 0 && inMark < band; r -= 0.25) {
                const QPointF point = centre + step * r;
                const QPoint at(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())));
                if (at == last || !area.contains(at))
                    continue;
                last = at;
                const QColor color = pixel(image, at.x(), at.y());
                if (inMark == 0 && !isInk(color, ground))
                    continue;
                ++inMark;
                const double value = ratio(color, ground);
                if (reading.blank || value > reading.ratio)
                    reading = Reading{ground, color, value, QRect(at, QSize(1, 1)), false};
            }
            if (!weakest || reading.ratio < weakest->ratio)
                weakest = reading;
        }
        return weakest;
    }

private:
    // A pixel differs from the ground by more than this in a channel: ink, or its antialiased edge.
    static constexpr int kInkStep = 10;
    // Pieces of ink closer than this across stay one (the letters of a word).
    static constexpr int kGap = 4;
    static constexpr int kLeastPiece = 4;

    static QColor pixel(const QImage& image, int x, int y) { return QColor::fromRgb(image.pixel(x, y)); }

    static bool isInk(const QColor& color, const QColor& ground)
    {
        return std::abs(color.red() - ground.red()) > kInkStep || std::abs(color.green() - ground.green()) > kInkStep
            || std::abs(color.blue() - ground.blue()) > kInkStep;
    }

    static QColor groundOf(const QImage& image, const QRect& area)
    {
        QHash<QRgb, int> counts;
        QRgb most = image.pixel(area.topLeft());
        int mostCount = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb rgb = image.pixel(x, y) | 0xFF000000;
                const int count = ++counts[rgb];
                if (count > mostCount) {
                    mostCount = count;
                    most = rgb;
                }
            }
        }
        return QColor::fromRgb(most);
    }

    static Reading strongest(const QImage& image, const QRect& area, const QColor& ground)
    {
        Reading reading{ground, ground, 1, area};
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor color = pixel(image, x, y);
                const double value = ratio(color, ground);
                if (value > reading.ratio) {
                    reading.ratio = value;
                    reading.ink = color;
                }
            }
        }
        return reading;
    }

    // The runs of ink along one axis of `area`: rows (any row without ink ends a run) or columns
    // (kGap columns without ink end one).
    static std::vector<QRect> runs(const QImage& image, const QRect& area, const QColor& ground, bool rows)
    {
        const auto lineHasInk = [&](int at) {
            const int length = rows ? area.width() : area.height();
            for (int i = 0; i < length; ++i) {
                const int x = rows ? area.left() + i : at;
                const int y = rows ? at : area.top() + i;
                if (isInk(pixel(image, x, y), ground))
                    return true;
            }
            return false;
        };
        const int first = rows ? area.top() : area.left();
        const int last = rows ? area.bottom() : area.right();
        const int gap = rows ? 1 : kGap;
        std::vector<QRect> found;
        int start = -1;
        int lastInk = -1;
        for (int at = first; at <= last + gap; ++at) {
            if (at <= last && lineHasInk(at)) {
                start = start < 0 ? at : start;
                lastInk = at;
            } else if (start >= 0 && at - lastInk >= gap) {
                found.push_back(rows ? QRect(QPoint(area.left(), start), QPoint(area.right(), lastInk))
                                     : QRect(QPoint(start, area.top()), QPoint(lastInk, area.bottom())));
                start = -1;
            }
        }
        return found;
    }

    // The pieces of ink: lines (runs of rows), cut into words and glyphs (runs of columns), each
    // cut to its own lines again, so that a mark running down the side (a scroll bar) does not join
    // the lines beside it.
    static std::vector<QRect> pieces(const QImage& image, const QRect& area, const QColor& ground, int depth = 3)
    {
        const bool rows = depth % 2 == 1;
        std::vector<QRect> found;
        for (const QRect& run : runs(image, area, ground, rows)) {
            if (depth == 1) {
                found.push_back(run);
                continue;
            }
            for (const QRect& piece : pieces(image, run, ground, depth - 1))
                found.push_back(piece);
        }
        return found;
    }
};

} // namespace ks::testing
