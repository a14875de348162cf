/*
 * Makes off-screen bitmaps and reads single pixels from them. create refuses a bad depth, a
 * non-positive size, or a stride times height above kMaxSurfaceBytes, and only then allocates
 * zeroed pixels and builds the surface. The constructor gives 1- and 8-bit surfaces a black table
 * of 2 or 256 entries, which SetDIBColorTable then overwrites from the front. valueAt reads the
 * raw value at a pixel's depth, and colorAt maps it through the table except at 24 bits.
 */
#include "anigif/render/surface.h"

#include <algorithm>
#include <utility>

namespace anigif {

std::optional<Surface> Surface::create(int bitsPerPixel, std::int32_t width, std::int32_t height,
                                       std::span<const Rgb> colorTable)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24)
        return std::nullopt;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const std::int64_t stride = RowStride(bitsPerPixel, width);
    // Both factors are 64-bit. At 24 bits and 65535 by 65535 the stride is 196608, and the product
    // of about 12.9e9 bytes is refused rather than wrapped.
    if (stride * height > kMaxSurfaceBytes)
        return std::nullopt;
    ZeroedBuffer pixels(static_cast<std::size_t>(stride * height));
    // An empty buffer here is the allocation the system could not give.
    if (pixels.empty())
        return std::nullopt;
    Surface surface(bitsPerPixel, width, height, static_cast<std::size_t>(stride), std::move(pixels));
    surface.SetDIBColorTable(colorTable);
    return surface;
}

Surface::Surface(int bits, std::int32_t width, std::int32_t height, std::size_t stride, ZeroedBuffer pixels)
    : m_bits(bits)
    , m_width(width)
    , m_height(height)
    , m_stride(stride)
    , m_pixels(std::move(pixels))
    , m_colorTable(bits == 24 ? 0 : std::size_t{1} << bits, kBlack)
{
}

void Surface::SetDIBColorTable(std::span<const Rgb> entries) noexcept
{
    // Entries past the table's size are dropped, so a 24-bit surface takes none.
    const std::size_t n = std::min(entries.size(), m_colorTable.size());
    std::copy_n(entries.begin(), n, m_colorTable.begin());
}

std::uint32_t Surface::valueAt(std::int32_t x, std::int32_t y) const noexcept
{
    const std::uint8_t* r = row(y);
    switch (m_bits) {
    case 1:
        // Bits run from the most significant down, so pixel 0 is bit 7 of byte 0.
        return (r[x / 8] >> (7 - x % 8)) & 1u;
    case 8:
        return r[x];
    default:
        // The stored bytes blue, green, red become 0x00RRGGBB.
        return r[3 * x] | (r[3 * x + 1] << 8) | (static_cast<std::uint32_t>(r[3 * x + 2]) << 16);
    }
}

Rgb Surface::colorAt(std::int32_t x, std::int32_t y) const noexcept
{
    const std::uint32_t value = valueAt(x, y);
    // A 1-bit value is 0 or 1 and an 8-bit one 0..255, so the index stays inside a table of 2 or
    // 256.
    return m_bits == 24 ? value : m_colorTable[value];
}

} // namespace anigif
