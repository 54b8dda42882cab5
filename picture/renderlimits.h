#pragma once

// How much drawing one metafile may cost. A fuzz build (NOVU_FUZZ_LIMITS, set by fuzz/) draws on
// a far smaller canvas with a far smaller budget, so each input runs in a fraction of the time
// while every record still takes the same path; the program itself keeps the full limits.

#include <QtGlobal>

namespace novu::metafile {

#ifdef NOVU_FUZZ_LIMITS
inline constexpr int MaxCanvasSide = 256;
inline constexpr qint64 MaxCanvasPixels = 256 * 256;
inline constexpr double WorkBudget = 1e7;
#else
/// The side in pixels past which a picture is drawn scaled down.
inline constexpr int MaxCanvasSide = 4096;
/// The pixels past which a picture is drawn scaled down (8 MB of them): more than the preview
/// shows at once, and 19 pictures in the window stay far below 300 MB.
inline constexpr qint64 MaxCanvasPixels = qint64(1) << 21;
/// The work one picture may cost, in pixels filled (the player's costs say what else counts:
/// each edge crossing a row, each pixel a line passes, each clip rectangle a row is cut by);
/// about a second here. Past it drawing stops and the picture still loads, so no small file of
/// huge fills, crossing polygons or long dashed lines keeps the loader busy for minutes.
inline constexpr double WorkBudget = 1e9;
#endif

} // namespace novu::metafile
