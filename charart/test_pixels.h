#pragma once
// An in-memory pixel source for the tests: width x height colours, row by row,
// -1 outside; it counts and records its reads.

#include "charart/pixel_source.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace charart {

struct TestPixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int32_t> colours;
    mutable std::vector<std::pair<std::int32_t, std::int32_t>> reads;

    static TestPixels filled(std::int32_t w, std::int32_t h, std::int32_t colour)
    {
        return {w, h, std::vector<std::int32_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour), {}};
    }
    static std::int32_t grey(int v) { return v | (v << 8) | (v << 16); }

    void set(std::int32_t x, std::int32_t y, std::int32_t colour)
    {
        colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = colour;
    }

    std::int32_t pixel(std::int32_t x, std::int32_t y) const
    {
        reads.emplace_back(x, y);
        if (x < 0 || y < 0 || x >= width || y >= height)
            return kMissingPixel;
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

} // namespace charart
