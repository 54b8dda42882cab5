#pragma once

#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

namespace novu::metafile {

/// The pixels of polygons as GDI fills them without smoothing: a pixel belongs to the shape when
/// its centre lies inside (by the odd-even rule, or by a winding number other than zero). The work
/// is linear in the pixel rows each edge crosses, however often the polygons cross themselves.
class ScanlineFill
{
public:
    /// Polygons in image pixels, each closed implicitly; only rows inside `bounds` are filled.
    ScanlineFill(const std::vector<QPolygonF> &polygons, bool winding, QRect bounds);

    /// How many edge crossings of pixel rows filling takes: the work before any pixel is set.
    qint64 crossings() const { return mCrossings; }
    /// The rows, and the columns at most, that the shape can touch.
    QRect extent() const { return mExtent; }

    /// Calls span(y, x0, x1) for each run of pixels x0 <= x < x1 of row y, top row first.
    template <typename Span> void forEachSpan(Span &&span) const;

private:
    struct Edge
    {
        double x;     // at the centre of the current row
        double slope; // x per row
        int lastRow;
        int direction; // +1 downwards, -1 upwards
    };
    static constexpr double SubPixels = 256;
    /// Sorts keys in place (a radix sort: a row of a self-crossing polygon holds thousands).
    static void sortKeys(std::vector<quint32> &keys, std::vector<quint32> &scratch);

    std::vector<Edge> mEdges;    // sorted by first row
    std::vector<int> mFirstRows; // of each edge, in the same order
    bool mWinding;
    QRect mExtent;
    qint64 mCrossings = 0;
};

/// How a fill combines its colour with the pixels below: as GDI's R2_COPYPEN, R2_XORPEN, R2_NOT.
enum class PixelOp { Copy, Xor, Invert };

/// Fills the shape into an RGB32 image through a clip (image pixels), each pixel taking the
/// colour of `tile` at its place (the tile repeats from the image's origin; see-through tile
/// pixels leave the image as it is).
void fillSpans(QImage &image, const ScanlineFill &shape, const QRegion &clip, const QImage &tile, PixelOp op);

template <typename Span> void ScanlineFill::forEachSpan(Span &&span) const
{
    std::vector<Edge> active;
    std::vector<quint32> crossings, sorted;
    // A crossing as one sortable number: x in 1/256 pixel, from two pixels left of the extent
    // (where every x outside it is put: only its order counts there), and the edge's direction.
    const double origin = mExtent.left() - 2.0, limit = mExtent.width() + 4.0;
    size_t next = 0;
    for (int y = mExtent.top(); y <= mExtent.bottom(); ++y) {
        while (next < mEdges.size() && mFirstRows[next] <= y)
            active.push_back(mEdges[next++]);
        crossings.clear();
        for (size_t i = 0; i < active.size();) {
            Edge &edge = active[i];
            if (edge.lastRow < y) {
                edge = active.back();
                active.pop_back();
                continue;
            }
            const double x = std::clamp(edge.x - origin, 0.0, limit);
            crossings.push_back(quint32(std::lround(x * SubPixels)) << 1 | (edge.direction > 0 ? 1u : 0u));
            edge.x += edge.slope;
            ++i;
        }
        sortKeys(crossings, sorted);
        int winding = 0, runStart = 0, runEnd = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += mWinding ? ((crossings[i] & 1) ? 1 : -1) : 1;
            if (mWinding ? winding == 0 : (winding & 1) == 0)
                continue;
            // Pixels whose centre x + 0.5 lies in [from, to); touching runs are joined.
            const auto pixel = [&](quint32 key) { return int(std::ceil(origin + double(key >> 1) / SubPixels - 0.5)); };
            const int x0 = std::max(mExtent.left(), pixel(crossings[i]));
            const int x1 = std::min(mExtent.right() + 1, pixel(crossings[i + 1]));
            if (x0 >= x1)
                continue;
            if (x0 > runEnd || runEnd == runStart) {
                if (runEnd > runStart)
                    span(y, runStart, runEnd);
                runStart = x0;
            }
            runEnd = std::max(runEnd, x1);
        }
        if (runEnd > runStart)
            span(y, runStart, runEnd);
    }
}

} // namespace novu::metafile
