#pragma once
// How long a frame stays on screen before the animation timer moves on, and
// the ranges of the two delay properties that decide it.

#include <algorithm>
#include <cstdint>

namespace anigif {

inline constexpr std::int32_t kShortestIntervalMs = 10;
inline constexpr std::int32_t kLongestMinFrameDelayMs = 32700;

// MinFrameDelay as its setter and the restore of saved settings keep it.
constexpr std::int16_t clampedMinFrameDelay(std::int32_t ms) noexcept
{
    return static_cast<std::int16_t>(std::clamp(ms, kShortestIntervalMs, kLongestMinFrameDelayMs));
}

// SteppedDelay likewise: below 1 is off (0); a shorter interval than the
// shortest MinFrameDelay would fire the timer faster than any frame can be
// seen, so it is raised to it. No upper limit.
constexpr std::int32_t clampedSteppedDelay(std::int32_t ms) noexcept
{
    return ms < 1 ? 0 : std::max(ms, kShortestIntervalMs);
}

// SteppedDelay when set replaces everything; otherwise the frame's own delay,
// but never less than MinFrameDelay.
constexpr std::uint32_t FrameInterval(std::int32_t steppedDelay, std::int32_t minFrameDelay,
                                      std::int32_t delayMs) noexcept
{
    const std::int32_t ms = steppedDelay != 0 ? steppedDelay : std::max(delayMs, minFrameDelay);
    return static_cast<std::uint32_t>(std::max(ms, 0));
}

} // namespace anigif
