#pragma once
// Sums of rectangles' edges. They run in 64 bits, so no corner of a
// rectangle near the 32-bit limits wraps.

#include <anigif/control_types.h>

#include <algorithm>
#include <cstdint>

namespace anigif {

// Left, top, right and bottom (exclusive) as a rectangle, empty when they cross.
inline Rect rectFromEdges(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) noexcept
{
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right - left),
            static_cast<std::int32_t>(bottom - top)};
}

inline Rect intersection(const Rect& a, const Rect& b) noexcept
{
    if (a.empty() || b.empty())
        return {};
    return rectFromEdges(std::max(a.x, b.x), std::max(a.y, b.y),
                         std::min(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width),
                         std::min(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height));
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect boundingUnion(const Rect& a, const Rect& b) noexcept
{
    if (a.empty())
        return b.empty() ? Rect{} : b;
    if (b.empty())
        return a;
    return rectFromEdges(std::min(a.x, b.x), std::min(a.y, b.y),
                         std::max(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width),
                         std::max(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height));
}

} // namespace anigif
