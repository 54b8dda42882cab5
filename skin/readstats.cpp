/*
 * Converts between a byte length and a slot's read count and tail size; setFromLength stores the
 * pair that slotLength turns back into bytes.
 */
#include "skin/readstats.h"

#include <algorithm>
#include <limits>

namespace novu {

std::int64_t ReadStats::slotLength(int n) const
{
    const std::int64_t count = readCount.at(std::size_t(n - 1));
    const std::int64_t tail = tailSize.at(std::size_t(n - 1));
    // 4096 bytes take 3 reads and leave no tail: (3 - 1) * 2048. 5000 bytes take 4 reads with tail
    // 904: (4 - 2) * 2048 + 904.
    const std::int64_t length = tail == 0 ? (count - 1) * BlockSize : (count - 2) * BlockSize + tail;
    // A slot without statistics has count 0 and would come out as -2048.
    return std::max<std::int64_t>(length, 0);
}

std::int64_t ReadStats::totalLength() const
{
    std::int64_t total = 0;
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        total += slotLength(n);
    return total;
}

bool ReadStats::setFromLength(int n, std::int64_t bytes)
{
    // One read per block, a short last block, and the final read that returns nothing.
    const std::int64_t reads = bytes / BlockSize + (bytes % BlockSize != 0 ? 1 : 0) + 1;
    if (reads > std::numeric_limits<std::int32_t>::max())
        return false;
    readCount.at(std::size_t(n - 1)) = std::int32_t(reads);
    tailSize.at(std::size_t(n - 1)) = std::int32_t(bytes % BlockSize);
    return true;
}

} // namespace novu
