#pragma once
// An off-screen bitmap, our stand-in for a device-independent bitmap: 1, 8 or
// 24 bits per pixel, rows stored bottom-up, each RowStride bytes, pixel memory
// zeroed at creation. 1- and 8-bit surfaces carry a colour table of 0x00RRGGBB
// entries (2 and 256). A 24-bit pixel is stored blue, green, red. The surface
// owns its memory.

#include "anigif/decode/zeroed_buffer.h"

#include <anigif/control_types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace anigif {

// Bytes of one row of a bitmap: width x bits rounded up to whole 32-bit words.
constexpr std::int64_t RowStride(int bitsPerPixel, std::int64_t width) noexcept
{
    return ((width * bitsPerPixel + 31) & ~std::int64_t{31}) / 8;
}

// Largest pixel memory one surface may take: a hostile GIF header must not be
// able to ask for more (the load then fails as a failed allocation would).
inline constexpr std::int64_t kMaxSurfaceBytes = std::int64_t{512} * 1024 * 1024;

// Exported from libanigif for libanigif-qt6 alone, which paints the control's
// surfaces; no installed header declares it.
class ANIGIF_EXPORT Surface {
public:
    // Empty when the size is not positive, the depth is not 1, 8 or 24, the
    // memory would exceed kMaxSurfaceBytes, or the system cannot give it. The
    // colour table's first entries are taken from colorTable; the rest are black.
    static std::optional<Surface> create(int bitsPerPixel, std::int32_t width, std::int32_t height,
                                         std::span<const Rgb> colorTable = {});

    int bitsPerPixel() const noexcept { return m_bits; }
    std::int32_t width() const noexcept { return m_width; }
    std::int32_t height() const noexcept { return m_height; }
    std::size_t stride() const noexcept { return m_stride; }

    // All pixel memory, bottom row first.
    std::span<std::uint8_t> pixels() noexcept { return m_pixels.bytes(); }
    std::span<const std::uint8_t> pixels() const noexcept { return m_pixels.bytes(); }

    // Row y counted from the top of the picture (storage row height - 1 - y).
    std::uint8_t* row(std::int32_t y) noexcept { return m_pixels.data() + storageOffset(y); }
    const std::uint8_t* row(std::int32_t y) const noexcept { return m_pixels.data() + storageOffset(y); }

    std::span<const Rgb> colorTable() const noexcept { return m_colorTable; }
    // Replaces entries 0..n-1 (n at most the table's size) and keeps the rest.
    void SetDIBColorTable(std::span<const Rgb> entries) noexcept;

    // The colour of pixel (x, y) from the top; for tests and tools, not hot paths.
    Rgb colorAt(std::int32_t x, std::int32_t y) const noexcept;
    // The raw value of pixel (x, y): a colour index for 1 and 8 bits.
    std::uint32_t valueAt(std::int32_t x, std::int32_t y) const noexcept;

private:
    Surface(int bits, std::int32_t width, std::int32_t height, std::size_t stride, ZeroedBuffer pixels);
    std::size_t storageOffset(std::int32_t y) const noexcept
    {
        return static_cast<std::size_t>(m_height - 1 - y) * m_stride;
    }

    int m_bits;
    std::int32_t m_width;
    std::int32_t m_height;
    std::size_t m_stride;
    ZeroedBuffer m_pixels;
    std::vector<Rgb> m_colorTable;
};

} // namespace anigif
