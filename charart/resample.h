#pragma once
// Resizing a picture by area averaging: every new pixel is the mean of the
// part of the picture it covers, each old pixel weighted by the share of it
// that falls inside. The mean is taken in linear light (sRGB decoded), so a
// fine black and white pattern averages to the grey it looks like from afar,
// not to a darker one. The caller owns both pictures.

#include "charart/pixel_source.h"
#include "charart/rgb_picture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace charart {

// Linear light of each sRGB level, 0..1.
const std::array<float, 256>& linearLevels() noexcept;
// The sRGB level whose value lies nearest (in sRGB) to the linear value:
// a level decoded and encoded again comes back unchanged.
std::uint8_t srgbLevel(float linear) noexcept;

// The mean, in linear light, of two colours 0x00BBGGRR; a missing pixel (-1)
// counts as white, as the cell rule counts it.
std::int32_t averageColour(std::int32_t a, std::int32_t b) noexcept;

// The height that keeps a width x height picture's proportions at newWidth
// (halves to even, at least 1); empty for a width that is not positive.
std::optional<std::int64_t> proportionalHeight(std::int32_t width, std::int32_t height,
                                               std::int32_t newWidth) noexcept;

// Which old pixels each new one covers along one axis, and their weights.
class AreaTaps {
public:
    AreaTaps(std::int32_t oldSize, std::int32_t newSize);
    std::int32_t first(std::int32_t i) const noexcept { return m_first[static_cast<std::size_t>(i)]; }
    std::span<const float> weights(std::int32_t i) const noexcept
    {
        const auto at = static_cast<std::size_t>(i);
        return std::span<const float>(m_weights).subspan(m_offset[at], m_offset[at + 1] - m_offset[at]);
    }

private:
    std::vector<std::int32_t> m_first;
    std::vector<std::size_t> m_offset;
    std::vector<float> m_weights;
};

namespace detail {

// One row of the source, resized across, in linear light: red, green, blue
// for each new column.
template <PixelSource S>
void resampleRow(const S& source, std::int32_t y, const AreaTaps& across, std::int32_t newWidth,
                 std::span<float> linear)
{
    const std::array<float, 256>& level = linearLevels();
    for (std::int32_t x = 0; x < newWidth; ++x) {
        const std::span<const float> weights = across.weights(x);
        const std::int32_t first = across.first(x);
        float r = 0, g = 0, b = 0;
        for (std::size_t k = 0; k < weights.size(); ++k) {
            const auto c = static_cast<std::uint32_t>(source.pixel(first + static_cast<std::int32_t>(k), y));
            r += weights[k] * level[c & 0xFF];
            g += weights[k] * level[(c >> 8) & 0xFF];
            b += weights[k] * level[(c >> 16) & 0xFF];
        }
        const auto at = 3 * static_cast<std::size_t>(x);
        linear[at] = r;
        linear[at + 1] = g;
        linear[at + 2] = b;
    }
}

} // namespace detail

// The width x height picture of source resized to newWidth x newHeight (both
// at least 1). Each source row is read once, or twice where two new rows share it.
template <PixelSource S>
RgbPicture resampleArea(const S& source, std::int32_t width, std::int32_t height, std::int32_t newWidth,
                        std::int32_t newHeight)
{
    const AreaTaps across(width, newWidth);
    const AreaTaps down(height, newHeight);
    RgbPicture out = RgbPicture::sized(newWidth, newHeight);
    const std::size_t values = 3 * static_cast<std::size_t>(newWidth);
    std::vector<float> line(values);
    std::vector<float> sum(values);
    std::int32_t lineRow = -1;
    for (std::int32_t y = 0; y < newHeight; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const std::span<const float> weights = down.weights(y);
        for (std::size_t k = 0; k < weights.size(); ++k) {
            const std::int32_t row = down.first(y) + static_cast<std::int32_t>(k);
            if (row != lineRow) {
                detail::resampleRow(source, row, across, newWidth, line);
                lineRow = row;
            }
            for (std::size_t i = 0; i < values; ++i)
                sum[i] += weights[k] * line[i];
        }
        std::int32_t* target = out.row(y);
        for (std::int32_t x = 0; x < newWidth; ++x) {
            const auto at = 3 * static_cast<std::size_t>(x);
            target[x] = static_cast<std::int32_t>(srgbLevel(sum[at]) | (srgbLevel(sum[at + 1]) << 8)
                                                  | (srgbLevel(sum[at + 2]) << 16));
        }
    }
    return out;
}

} // namespace charart
