#pragma once

#include "skin/skinproject.h"

#include <array>
#include <cstdint>

namespace novu {

/// Combine's read unit, and the unit of the read statistics.
inline constexpr int BlockSize = 2048;

/// The read statistics of the latest Combine of this run: per slot (index n-1) the number of block
/// reads made, counting the final empty read, and the size of the last short block.
struct ReadStats
{
    std::array<std::int32_t, SkinProject::SlotCount> readCount{};
    std::array<std::int32_t, SkinProject::SlotCount> tailSize{};

    /// Length in bytes of slot n's piece of the skin image file, as the statistics give it.
    std::int64_t slotLength(int n) const;

    /// Sum of the 19 pieces' lengths: the skin image file's size.
    std::int64_t totalLength() const;

    /// The statistics of slot n for a file of `bytes` bytes read in blocks; false, changing
    /// nothing, when its read count would not fit the info file's 32-bit number.
    bool setFromLength(int n, std::int64_t bytes);
};

} // namespace novu
