#pragma once
// A decoded single-image GIF: the logical screen's colour indices (top row
// first), the colour table its image uses, its transparency and the encoded
// bytes it came from. Our stand-in for the platform's picture object; made
// only by PictureFromBytes, owned by value by whoever asked for it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace anigif {

// Largest logical screen decoded, in pixels: as many as the largest 8-bit
// surface holds, so every frame a strip can take also decodes here.
inline constexpr std::size_t kMaxPicturePixels = std::size_t{512} * 1024 * 1024;

class GifPicture {
public:
    std::int32_t width() const noexcept { return m_width; }
    std::int32_t height() const noexcept { return m_height; }
    std::span<const std::uint8_t> indices() const noexcept { return m_indices; }
    // 0x00RRGGBB, as many entries as the table has (2..256).
    std::span<const std::int32_t> colorTable() const noexcept { return m_colorTable; }
    bool hasTransparency() const noexcept { return m_hasTransparency; }
    std::uint8_t transIndex() const noexcept { return m_transIndex; }
    std::span<const std::uint8_t> encoded() const noexcept { return m_encoded; }

private:
    friend std::optional<GifPicture> PictureFromBytes(std::span<const std::uint8_t>, std::size_t) noexcept;
    GifPicture() = default;

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::vector<std::uint8_t> m_indices;
    std::vector<std::int32_t> m_colorTable;
    bool m_hasTransparency = false;
    std::uint8_t m_transIndex = 0;
    std::vector<std::uint8_t> m_encoded;
};

// Decodes the first image of a GIF87a or GIF89a stream (signature in any
// letter case) onto its logical screen; pixels the image does not cover, or
// its data does not reach, are index 0. No picture when the stream is not a
// GIF, holds no image or no colour table for it, has an empty screen or one
// larger than maxPixels, or its image cannot start decoding.
std::optional<GifPicture> PictureFromBytes(std::span<const std::uint8_t> bytes,
                                           std::size_t maxPixels = kMaxPicturePixels) noexcept;

} // namespace anigif
