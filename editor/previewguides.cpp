/*
 * Works out, in skin pixels, where a preview's parts may stand, which lines they snap to and which
 * of them overlap or leave the body. The functions keep no state, so a result depends on the
 * arguments alone. Lines gathered by snapLinesOf feed snapToLines, which needs the zoom just to
 * measure its reach in screen pixels; the rectangle from stageOf has the form that holdToStage
 * takes.
 */
#include "previewguides.h"

#include <algorithm>
#include <cstdlib>

namespace novu {

QRect stageOf(QSize previewBox, std::optional<QRect> body)
{
    const QRect box(QPoint(0, 0), previewBox);
    // A 100 x 100 preview with a 50 x 200 body at -10, 0 gives a stage at -10, 0 of 110 x 200.
    return body && !body->isEmpty() ? box.united(*body) : box;
}

QPoint holdToStage(qint64 left, qint64 top, QSize element, QRect stage)
{
    const auto holdAxis = [](qint64 place, qint64 size, qint64 near, qint64 room) {
        const qint64 far = near + room;
        // With size above room, far - size lies before near, which keeps the clamp's bounds in
        // order: size 150 in room 100 from 0 allows places -50 to 0.
        if (size > room)
            return std::clamp<qint64>(place, far - size, near);
        // Size -20 in room 100 from 0 makes the upper limit 120, so place 110 passes this line and
        // the next check puts it at 0.
        place = std::min<qint64>(std::max<qint64>(place, near), far - size);
        // Past the far edge only with a negative size: hold at the near edge instead.
        return place > far ? near : place;
    };
    return {int(holdAxis(left, element.width(), stage.x(), stage.width())),
            int(holdAxis(top, element.height(), stage.y(), stage.height()))};
}

SnapLines snapLinesOf(std::optional<QRect> body, const std::vector<QRect> &others)
{
    SnapLines lines;
    if (body && !body->isEmpty()) {
        // The body's lines go in first, so they win a tie with another box's line equally far from
        // the same own line.
        lines.xs = {body->left(), body->left() + body->width() / 2, body->left() + body->width()};
        lines.ys = {body->top(), body->top() + body->height() / 2, body->top() + body->height()};
    }
    for (const QRect &box : others) {
        if (box.isEmpty())
            continue;
        lines.xs.insert(lines.xs.end(), {box.left(), box.left() + box.width()});
        lines.ys.insert(lines.ys.end(), {box.top(), box.top() + box.height()});
    }
    return lines;
}

namespace {

/// The shift that puts the nearest of the element's own lines (near edge, centre, far edge) onto
/// a target line within reach, and that line; nothing when none is in reach. Ties go to the
/// earlier own line, then the earlier target.
std::optional<std::pair<int, int>> snapAxis(int place, int size, const std::vector<int> &targets, int zoomFactor)
{
    if (size < 0)
        return std::nullopt;
    const int own[] = {place, place + size / 2, place + size};
    std::optional<std::pair<int, int>> best;
    qint64 bestDistance = 0;
    for (const int line : own)
        for (const int target : targets) {
            const qint64 distance = std::llabs(qint64(target) - line);
            // At zoom 3 a distance of 1 counts as 3 and is in reach, while 2 counts as 6 and is
            // not.
            if (distance * zoomFactor > SnapDistance || (best && distance >= bestDistance))
                continue;
            best = std::pair{target - line, target};
            bestDistance = distance;
        }
    return best;
}

} // namespace

Snapped snapToLines(QPoint place, QSize size, const SnapLines &lines, int zoomFactor)
{
    Snapped snapped{place, std::nullopt, std::nullopt};
    // A factor of 0 would turn every distance into 0 and so put every line in reach.
    const int factor = std::max(zoomFactor, 1);
    if (const auto x = snapAxis(place.x(), size.width(), lines.xs, factor)) {
        snapped.place.rx() += x->first;
        snapped.guideX = x->second;
    }
    if (const auto y = snapAxis(place.y(), size.height(), lines.ys, factor)) {
        snapped.place.ry() += y->first;
        snapped.guideY = y->second;
    }
    return snapped;
}

std::vector<std::pair<int, int>> overlappingParts(const std::vector<PlacedPart> &parts)
{
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            if (parts[i].box.intersects(parts[j].box))
                pairs.emplace_back(parts[i].id, parts[j].id);
    return pairs;
}

std::vector<int> partsOutside(QRect body, const std::vector<PlacedPart> &parts)
{
    std::vector<int> outside;
    // QRect::contains is false for a null box, so without the isEmpty test a part of no size would
    // be reported.
    for (const PlacedPart &part : parts)
        if (!part.box.isEmpty() && !body.contains(part.box))
            outside.push_back(part.id);
    return outside;
}

} // namespace novu
