#pragma once
// How long a frame stays on screen before the animation timer moves on.

#include <algorithm>
#include <cstdint>

namespace anigif {

// SteppedDelay when set replaces everything; otherwise the frame's own delay,
// but never less than MinFrameDelay. Values restored unchecked from saved
// settings may be negative: such an interval is taken as 0.
constexpr std::uint32_t FrameInterval(std::int32_t steppedDelay, std::int32_t minFrameDelay,
                                      std::int32_t delayMs) noexcept
{
    const std::int32_t ms = steppedDelay != 0 ? steppedDelay : std::max(delayMs, minFrameDelay);
    return static_cast<std::uint32_t>(std::max(ms, 0));
}

} // namespace anigif
