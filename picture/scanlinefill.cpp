#include "picture/scanlinefill.h"

#include <tuple>

namespace novu::metafile {

ScanlineFill::ScanlineFill(const std::vector<QPolygonF> &polygons, bool winding, QRect bounds) : mWinding(winding)
{
    struct Pending
    {
        int firstRow;
        Edge edge;
    };
    std::vector<Pending> pending;
    int top = bounds.bottom() + 1, bottom = bounds.top() - 1;
    double left = bounds.right() + 1, right = bounds.left() - 1;
    for (const QPolygonF &polygon : polygons) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())
                || a.y() == b.y())
                continue;
            const int direction = a.y() < b.y() ? 1 : -1;
            if (direction < 0)
                std::swap(a, b);
            // The rows whose centre y + 0.5 lies in [a.y, b.y), within the bounds.
            const double first = std::max(double(bounds.top()), std::ceil(a.y() - 0.5));
            const double last = std::min(double(bounds.bottom()), std::ceil(b.y() - 0.5) - 1);
            if (first > last)
                continue;
            const double slope = (b.x() - a.x()) / (b.y() - a.y());
            const double x = a.x() + (first + 0.5 - a.y()) * slope;
            pending.push_back({int(first), Edge{x, slope, int(last), direction}});
            mCrossings += qint64(last - first) + 1;
            top = std::min(top, int(first));
            bottom = std::max(bottom, int(last));
            left = std::min({left, a.x(), b.x()});
            right = std::max({right, a.x(), b.x()});
        }
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending &p, const Pending &q) { return p.firstRow < q.firstRow; });
    mEdges.reserve(pending.size());
    mFirstRows.reserve(pending.size());
    for (const Pending &p : pending) {
        mEdges.push_back(p.edge);
        mFirstRows.push_back(p.firstRow);
    }
    if (top <= bottom) {
        const int x0 = std::max(bounds.left(), int(std::floor(left)));
        const int x1 = std::min(bounds.right(), int(std::ceil(right)));
        mExtent = QRect(QPoint(x0, top), QPoint(x1, bottom));
    }
}

void ScanlineFill::sortKeys(std::vector<quint32> &keys, std::vector<quint32> &scratch)
{
    constexpr size_t SmallRow = 64;
    if (keys.size() <= SmallRow) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    // Keys stay below 2^24 (x below 32768 pixels in 1/256, and a direction bit): two passes.
    constexpr int DigitBits = 12;
    constexpr quint32 DigitMask = (1u << DigitBits) - 1;
    scratch.resize(keys.size());
    std::vector<quint32> *from = &keys, *to = &scratch;
    for (int shift = 0; shift < 2 * DigitBits; shift += DigitBits) {
        size_t counts[DigitMask + 2] = {};
        for (quint32 key : *from)
            ++counts[((key >> shift) & DigitMask) + 1];
        for (size_t d = 1; d <= DigitMask + 1; ++d)
            counts[d] += counts[d - 1];
        for (quint32 key : *from)
            (*to)[counts[(key >> shift) & DigitMask]++] = key;
        std::swap(from, to);
    }
}

namespace {

/// The clip's rectangles crossing row y: Qt keeps a region's rectangles in bands of equal top and
/// bottom, sorted by top and, within a band, by left.
class ClipRows
{
public:
    explicit ClipRows(const QRegion &clip) : mRects(clip.begin(), clip.end()) { }

    /// The rectangles of row y, as [begin, end) of the region's list.
    std::pair<const QRect *, const QRect *> row(int y) const
    {
        const QRect *begin = std::lower_bound(mRects.data(), mRects.data() + mRects.size(), y,
                                              [](const QRect &r, int row) { return r.bottom() < row; });
        const QRect *end = begin;
        while (end != mRects.data() + mRects.size() && end->top() <= y && end->bottom() >= y)
            ++end;
        return {begin, end};
    }

private:
    std::vector<QRect> mRects;
};

inline QRgb combine(QRgb below, QRgb colour, PixelOp op)
{
    switch (op) {
    case PixelOp::Copy: return colour | 0xff000000u;
    case PixelOp::Xor: return (below ^ colour) | 0xff000000u;
    case PixelOp::Invert: return ~below | 0xff000000u;
    }
    return below;
}

} // namespace

void fillSpans(QImage &image, const ScanlineFill &shape, const QRegion &clip, const QImage &tile, PixelOp op)
{
    if (image.format() != QImage::Format_RGB32 || tile.isNull() || tile.format() != QImage::Format_ARGB32)
        return;
    const ClipRows clipRows(clip.intersected(image.rect()));
    const int tileWidth = tile.width(), tileHeight = tile.height();
    const bool solid = tileWidth == 1 && tileHeight == 1;
    const QRgb solidColour = tile.pixel(0, 0);
    if (solid && qAlpha(solidColour) == 0)
        return;
    // Write through the painter's own buffer: the canvas is not shared while it is painted on.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // The spans of a row come left to right: the clip's rectangles are walked once a row.
    int row = -1;
    const QRect *cursor = nullptr, *rowEnd = nullptr;
    shape.forEachSpan([&](int y, int x0, int x1) {
        if (y != row) {
            row = y;
            std::tie(cursor, rowEnd) = clipRows.row(y);
        }
        while (cursor != rowEnd && cursor->right() < x0)
            ++cursor;
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        const auto *tileLine = reinterpret_cast<const QRgb *>(tile.constScanLine(y % tileHeight));
        for (const QRect *r = cursor; r != rowEnd && r->left() < x1; ++r) {
            const int from = std::max(x0, r->left()), to = std::min(x1, r->right() + 1);
            for (int x = from; x < to; ++x) {
                const QRgb colour = solid ? solidColour : tileLine[x % tileWidth];
                if (qAlpha(colour) != 0)
                    line[x] = combine(line[x], colour, op);
            }
        }
    });
}

} // namespace novu::metafile
