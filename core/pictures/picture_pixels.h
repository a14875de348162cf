#pragma once
// Pixel sources for the cell rule over decoded pixels (0xAARRGGBB, opaque):
// a whole Picture, and the two rows of one line of the export, which is all
// a converter that streams holds. Both give 0x00BBGGRR inside, -1 outside,
// and borrow the pixels they read.

#include "charart/pixel_source.h"
#include "core/pictures/picture_rows.h"

#include <cstdint>
#include <span>

namespace core {

constexpr std::int32_t blueGreenRed(std::uint32_t argb) noexcept
{
    return static_cast<std::int32_t>((argb & 0xFFu) << 16 | (argb & 0xFF00u) | (argb >> 16 & 0xFFu));
}

class PicturePixels {
public:
    explicit PicturePixels(const Picture& picture) noexcept
        : m_pixels(reinterpret_cast<const std::uint32_t*>(picture.pixels.data()))
        , m_width(static_cast<std::uint32_t>(picture.width))
        , m_height(static_cast<std::uint32_t>(picture.height))
    {
    }

    std::int32_t pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        // One unsigned comparison catches negative coordinates too.
        if (static_cast<std::uint32_t>(x) >= m_width || static_cast<std::uint32_t>(y) >= m_height)
            return charart::kMissingPixel;
        return blueGreenRed(m_pixels[static_cast<std::size_t>(y) * m_width + static_cast<std::uint32_t>(x)]);
    }
    std::int32_t width() const noexcept { return static_cast<std::int32_t>(m_width); }
    std::int32_t height() const noexcept { return static_cast<std::int32_t>(m_height); }

private:
    const std::uint32_t* m_pixels;
    std::uint32_t m_width;
    std::uint32_t m_height;
};

// Rows top and top + 1 of a picture; lower is empty when top is its last row.
class RowPairPixels {
public:
    RowPairPixels(std::int32_t top, std::span<const std::uint32_t> upper, std::span<const std::uint32_t> lower) noexcept
        : m_top(top)
        , m_upper(upper)
        , m_lower(lower)
    {
    }

    std::int32_t pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        const std::span<const std::uint32_t> row = y == m_top                     ? m_upper
                                                   : std::int64_t{y} - 1 == m_top ? m_lower
                                                                                  : std::span<const std::uint32_t>();
        if (static_cast<std::size_t>(static_cast<std::uint32_t>(x)) >= row.size())
            return charart::kMissingPixel;
        return blueGreenRed(row[static_cast<std::size_t>(x)]);
    }

private:
    std::int32_t m_top;
    std::span<const std::uint32_t> m_upper;
    std::span<const std::uint32_t> m_lower;
};

} // namespace core
