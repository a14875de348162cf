#pragma once
// The order in which a GIF image's data holds its rows, for every reader
// that puts decoded rows in place. Owns nothing.

#include <cstdint>

namespace anigif {

// Calls visit(y) for each row y from the top, in data order: GIF interlacing
// stores every 8th row from 0, every 8th from 4, every 4th from 2, then every
// 2nd from 1.
template <typename Visit> void forEachImageRow(std::int32_t height, bool interlaced, Visit visit)
{
    if (!interlaced) {
        for (std::int32_t y = 0; y < height; ++y)
            visit(y);
        return;
    }
    constexpr std::int32_t kStart[] = {0, 4, 2, 1};
    constexpr std::int32_t kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (std::int32_t y = kStart[pass]; y < height; y += kStep[pass])
            visit(y);
}

} // namespace anigif
