/*
 * Converts a sizing mode, a client size and a GIF extent into the drawn size and the per-axis
 * scale factors. Clip and Natural draw at factor 1, Fill takes the client exactly, and
 * Proportional and ShrinkOnly scale the extent by one factor, rounding each side half to even
 * through roundHalfEven.
 */
#include "anigif/render/draw_scale.h"

#include <algorithm>
#include <cmath>

namespace anigif {

std::int32_t roundHalfEven(double value) noexcept
{
    const double r = std::nearbyint(value); // the default rounding mode sends halves to even
    // The negated comparison makes NaN, which fails every comparison, clamp to INT32_MIN along
    // with values below the range.
    if (!(r >= -2147483648.0))
        return INT32_MIN;
    return r > 2147483647.0 ? INT32_MAX : static_cast<std::int32_t>(r);
}

DrawScale ComputeDrawScale(StretchMode mode, std::int32_t clientWidth, std::int32_t clientHeight,
                           std::int32_t extentWidth, std::int32_t extentHeight) noexcept
{
    // This guard comes before the divisions below; a zero or negative extent returns the default
    // DrawScale, sized 0 by 0 at factor 1.
    if (extentWidth <= 0 || extentHeight <= 0)
        return {};
    const double ratioX = static_cast<double>(clientWidth) / extentWidth;
    const double ratioY = static_cast<double>(clientHeight) / extentHeight;
    const auto scaled = [&](float factor) {
        return DrawScale{roundHalfEven(extentWidth * static_cast<double>(factor)),
                         roundHalfEven(extentHeight * static_cast<double>(factor)), factor, factor};
    };
    switch (mode) {
    case StretchMode::Clip:
        return {std::min(clientWidth, extentWidth), std::min(clientHeight, extentHeight), 1.0f, 1.0f};
    case StretchMode::Proportional:
        return scaled(static_cast<float>(std::min(ratioX, ratioY)));
    case StretchMode::Fill:
        // The two factors differ here, e.g. a 120x100 client on a 60x80 extent gives 2 and 1.25.
        return {clientWidth, clientHeight, static_cast<float>(ratioX), static_cast<float>(ratioY)};
    case StretchMode::ShrinkOnly:
        // It enlarges only when both ratios exceed 1, and then keeps factor 1: a 120x100 client on
        // 60x80 gives ratios 2 and 1.25, so the size stays 60x80.
        return scaled(ratioX > 1.0 && ratioY > 1.0 ? 1.0f : static_cast<float>(std::min(ratioX, ratioY)));
    case StretchMode::Natural:
        break;
    }
    return {extentWidth, extentHeight, 1.0f, 1.0f};
}

} // namespace anigif
