#pragma once

// How much drawing one metafile may cost. A fuzz build (NOVU_FUZZ_LIMITS, set by fuzz/) draws on
// a far smaller canvas with a far smaller budget, so each input runs in a fraction of the time
// while every record still takes the same path; the program itself keeps the full limits.

namespace novu::metafile {

#ifdef NOVU_FUZZ_LIMITS
inline constexpr int MaxCanvasSide = 256;
inline constexpr double WorkBudget = 3e7;
#else
/// The side in pixels past which a picture is drawn scaled down.
inline constexpr int MaxCanvasSide = 4096;
/// Pixel operations one picture may cost; past it drawing stops (the picture still loads), so a
/// small file of huge overlapping fills cannot keep the loader busy for minutes.
inline constexpr double WorkBudget = 3e9;
#endif

} // namespace novu::metafile
