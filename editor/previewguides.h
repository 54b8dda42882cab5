#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace novu {

/// The area a drag holds the elements of one preview to, in skin pixels: the preview's own box at
/// 1:1 from its top left corner, joined with the body picture's box when there is a body, so a body
/// larger than the preview can be filled with its parts.
QRect stageOf(QSize previewBox, std::optional<QRect> body);

/// Where a dragged element may stand on the stage. An element that fits an axis stays wholly inside
/// it; one larger than the stage on an axis keeps the stage covered on that axis (its near edge at
/// or before the stage's, its far edge at or after), so it can still be placed. Only a negative
/// size can leave it beyond the far edge after that; it is then held at the near edge, so the place
/// written to the fields is the one the preview shows. Computed wide, so no field value overflows.
QPoint holdToStage(qint64 left, qint64 top, QSize element, QRect stage);

/// How near, in screen pixels, an element's edge or centre must come to a line to snap to it.
inline constexpr int SnapDistance = 4;

/// The lines a dragged element snaps to, in skin pixels: the body's edges and centre lines and the
/// other elements' edges. A line is where a pixel column (or row) begins: a box's right edge is
/// left + width.
struct SnapLines
{
    std::vector<int> xs, ys;
};
SnapLines snapLinesOf(std::optional<QRect> body, const std::vector<QRect> &others);

/// A drag's place after snapping, with the line it snapped to on each axis (the guide to draw).
struct Snapped
{
    QPoint place;
    std::optional<int> guideX, guideY;
};
/// Moves the element at place, of that size, onto the nearest line that its left edge, right edge
/// or centre comes within SnapDistance screen pixels of at that zoom factor; each axis on its own.
Snapped snapToLines(QPoint place, QSize size, const SnapLines &lines, int zoomFactor);

/// A part on a preview, for the problems the preview can see: an identifier of the caller's and the
/// part's box in skin pixels.
struct PlacedPart
{
    int id;
    QRect box;
};
/// Every pair of parts whose boxes share at least one pixel, each pair once, in the order given
/// (first.id before second.id as they are listed). Parts of no size overlap nothing.
std::vector<std::pair<int, int>> overlappingParts(const std::vector<PlacedPart> &parts);
/// The parts that are not wholly inside the body, in the order given.
std::vector<int> partsOutside(QRect body, const std::vector<PlacedPart> &parts);

} // namespace novu
