#pragma once
// A picture held in memory as colours, row by row: what resampling makes and
// what a composed GIF frame is copied into. A pixel source (-1 outside); it
// owns its pixels.

#include "charart/pixel_source.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace charart {

struct RgbPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int32_t> colours; // 0x00BBGGRR, width x height

    static RgbPicture sized(std::int32_t w, std::int32_t h)
    {
        return {w, h, std::vector<std::int32_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0)};
    }

    std::int32_t* row(std::int32_t y) noexcept
    {
        return colours.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }

    std::int32_t pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        if (static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(width)
            || static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(height))
            return kMissingPixel;
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

} // namespace charart
