#pragma once
// Resizing a picture by area averaging: every new pixel is the mean of the
// part of the picture it covers, each old pixel weighted by the share of it
// that falls inside. The mean is taken in linear light (sRGB decoded), so a
// fine black and white pattern averages to the grey it looks like from afar,
// not to a darker one. The caller owns both pictures.

#include "charart/pixel_source.h"
#include "charart/rgb_picture.h"

#include <algorithm>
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
std::optional<std::int64_t> proportionalHeight(std::int32_t width, std::int32_t height, std::int32_t newWidth) noexcept;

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

// Resizes a picture by area as its rows arrive from the top, holding one
// row of sums: each new row is done as soon as the last old row it covers
// is in, so a converter reading a picture row by row never holds it whole.
class AreaRowResampler {
public:
    // Both sizes at least 1.
    AreaRowResampler(std::int32_t width, std::int32_t height, std::int32_t newWidth, std::int32_t newHeight);

    // row: the next old row, width colours 0x00BBGGRR (-1 counts as white).
    // Calls done(y, newRow) for each new row y it completes, in order; the
    // span lasts until the next call.
    template <class Done> void addRow(std::span<const std::int32_t> row, Done&& done)
    {
        resizeAcross(row);
        const std::int32_t oldRow = m_rowsIn++;
        while (m_next < m_newHeight && m_down.first(m_next) <= oldRow) {
            const std::span<const float> weights = m_down.weights(m_next);
            const auto k = static_cast<std::size_t>(oldRow - m_down.first(m_next));
            addWeighted(weights[k]);
            // Neighbouring new rows share at most the old row between them.
            if (k + 1 < weights.size())
                return;
            done(m_next++, finishRow());
        }
    }

private:
    void resizeAcross(std::span<const std::int32_t> row);
    void addWeighted(float weight);
    std::span<const std::int32_t> finishRow();

    AreaTaps m_across;
    AreaTaps m_down;
    std::int32_t m_newWidth;
    std::int32_t m_newHeight;
    std::int32_t m_rowsIn = 0;
    std::int32_t m_next = 0;
    std::vector<float> m_line; // the last old row resized across, linear red, green, blue
    std::vector<float> m_sum;  // the new row being summed
    std::vector<std::int32_t> m_done;
};

// The width x height picture of source resized to newWidth x newHeight (both
// at least 1), each source row read once.
template <PixelSource S>
RgbPicture resampleArea(const S& source, std::int32_t width, std::int32_t height, std::int32_t newWidth,
                        std::int32_t newHeight)
{
    AreaRowResampler resampler(width, height, newWidth, newHeight);
    RgbPicture out = RgbPicture::sized(newWidth, newHeight);
    std::vector<std::int32_t> row(static_cast<std::size_t>(width));
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = source.pixel(x, y);
        resampler.addRow(row, [&](std::int32_t newY, std::span<const std::int32_t> resized) {
            std::copy(resized.begin(), resized.end(), out.row(newY));
        });
    }
    return out;
}

} // namespace charart
