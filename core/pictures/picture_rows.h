#pragma once
// A picture as its decoder gives it, a row at a time from the top, so a
// converter can hold two rows instead of the picture; and a whole decoded
// picture, for the window. Pixels are 32-bit 0xAARRGGBB in native order (in
// memory blue, green, red, alpha: QImage's RGB32 and ARGB32). A decoder reads
// the caller's bytes in place, so they must outlive it; a Picture owns its pixels.

#include "anigif/decode/zeroed_buffer.h"
#include "core/pictures/picture_limits.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace core {

struct PictureFailure {
    PictureError error = PictureError::NotAPicture;
    std::string reason;
};

struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    anigif::ZeroedBuffer pixels; // width x height, rows top first, no padding

    // A picture of zeros on fresh pages; nothing when there is no memory for it.
    static std::optional<Picture> zeroed(std::int32_t width, std::int32_t height);
    std::span<std::uint32_t> row(std::int32_t y) noexcept;
};

class PictureRows {
public:
    PictureRows(std::int32_t width, std::int32_t height, bool hasAlpha) noexcept
        : m_width(width)
        , m_height(height)
        , m_hasAlpha(hasAlpha)
    {
    }
    virtual ~PictureRows() = default;
    PictureRows(const PictureRows&) = delete;
    PictureRows& operator=(const PictureRows&) = delete;

    std::int32_t width() const noexcept { return m_width; }
    std::int32_t height() const noexcept { return m_height; }
    // Whether any pixel may be less than opaque.
    bool hasAlpha() const noexcept { return m_hasAlpha; }

    // Decodes the next row into row (width() pixels). False when decoding
    // stopped or every row has been read; failure() then says why, and no
    // more rows come.
    bool readRow(std::span<std::uint32_t> row);
    // The whole picture, when the decoder had to hold it anyway and no row
    // has been read: the window takes it without a copy.
    virtual std::optional<Picture> takeWhole() { return std::nullopt; }
    const PictureFailure& failure() const noexcept { return m_failure; }

protected:
    PictureRows() noexcept = default;
    // For decoders that learn their size from their header.
    void setShape(std::int32_t width, std::int32_t height, bool hasAlpha) noexcept
    {
        m_width = width;
        m_height = height;
        m_hasAlpha = hasAlpha;
    }
    virtual bool decodeRow(std::span<std::uint32_t> row) = 0;
    std::int32_t rowsRead() const noexcept { return m_rowsRead; }

    PictureFailure m_failure;

private:
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_hasAlpha = false;
    std::int32_t m_rowsRead = 0;
    bool m_stopped = false;
};

// A decoder ready for its first row, or why there is none.
using PictureOpen = std::variant<std::unique_ptr<PictureRows>, PictureFailure>;

// Rows served from a picture decoded whole (an interlaced file, a GIF, a
// format read through Qt).
class HeldPictureRows final : public PictureRows {
public:
    HeldPictureRows(Picture picture, bool hasAlpha) noexcept;
    std::optional<Picture> takeWhole() override;

protected:
    bool decodeRow(std::span<std::uint32_t> row) override;

private:
    std::optional<Picture> m_picture;
};

PictureFailure tooLargeFailure(std::int64_t width, std::int64_t height);

} // namespace core
